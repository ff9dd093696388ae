// Keeps a page that nobody sees from being laid out and painted for show.
//
//   capture::keepFromRendering(page);   // once, before the first load
#pragma once

class QWebEnginePage;

namespace capture {

void keepFromRendering(QWebEnginePage* page);

} // namespace capture
