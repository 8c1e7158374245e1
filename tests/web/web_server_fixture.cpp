/*
 * Storage for the fixture's shared server pointer.
 */
#include "web_server_fixture.h"

// Null until SetUpTestSuite.
e2e::LocalServer* WebServerTest::server_ = nullptr;
