// Resource identifiers shared by tolvrik.rc and the loader.
#pragma once
