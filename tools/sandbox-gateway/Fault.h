#pragma once

namespace tarnwick::sandbox {

// One scripted misbehaviour of the gateway, applied to the next request of a path.
struct Fault {
    enum class Kind {
        Delay, // wait `delaySeconds`, then answer normally
        ServerErrorHtml, // HTTP 500 with an HTML page
        NotJson, // HTTP 200 with a body that is not JSON
        JsonArray, // HTTP 200 with a JSON array instead of an object
        DropConnection, // headers, then the connection closes before the body
        LateReply, // answer at once (the route acts now), but send the answer only after `delaySeconds`
        Trickle, // the normal answer, its body a byte a second (headers at once)
        Oversized, // HTTP 200 with a gigabyte of body, its length not announced
    };
    Kind kind = Kind::Delay;
    // Waited before every kind but LateReply, not only before Delay.
    double delaySeconds = 0;
};

} // namespace tarnwick::sandbox
