#include "capture/ClassicMarkup.h"
#include <QTest>
class ClassicMarkupTest : public QObject {
    Q_OBJECT
private slots:
    void placeholder() {}
};
QTEST_APPLESS_MAIN(ClassicMarkupTest)
#include "ClassicMarkupTest.moc"
