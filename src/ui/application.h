#pragma once

class QApplication;

namespace pelta {

// Names, version and icon of the application, shared by the window and its tests.
void configureApplication(QApplication& app);

}  // namespace pelta
