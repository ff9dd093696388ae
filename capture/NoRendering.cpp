#include "capture/NoRendering.h"

#include <QWebEnginePage>

namespace capture {

void keepFromRendering(QWebEnginePage* page) {
    (void)page;
}

} // namespace capture
