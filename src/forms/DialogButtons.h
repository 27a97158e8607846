// The codes that dialog buttons carry, the same for a form run by the
// program and one run by a test script; dialogs with more buttons add their
// own codes.
#pragma once

enum DialogButtonCode : int { DialogOk = 1, DialogCancel = 4 };
