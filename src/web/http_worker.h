// The body of an HTTP worker thread: one HTTP/1.1 exchange over the Windows Internet library,
// from the record in the call's in-memory file and back into it.
#pragma once

class HttpCall;

// Reads the record, sends the request, reads the whole body and the raw headers, stores the
// cookies the response set, and writes the record back. Any failure gives an empty body.
void HttpRequestWorker(HttpCall& call);
