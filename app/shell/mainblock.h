#pragma once
// The long-lived windows of the program, created in the main block's order.
class TFormTD;

// The main window, the data module (which configures the framework), the
// crash log and the splash and about window; the main window is shown, so
// that its first activation starts up. Needs the QApplication.
TFormTD* CreateMainBlockForms();
