#pragma once

class CCaptureSession;

// What follows the end of a recording begun from a control surface, however it ends (its
// button, a full disk, a lost camera): its file is added to the media library, and a failure is
// told to the user with the file and the reason. Watches the session's next end only.
void ReportNextRecordingEnd(CCaptureSession& session);
