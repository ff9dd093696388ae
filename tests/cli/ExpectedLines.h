// The lines lintwick-gather writes for trackback addresses in page order: chunks of at
// most 254 bytes, the newest first, the first one begun with a space, each line ended by
// LF. The tests' own statement of the packing, to compare the program's output with.
//
//   QCOMPARE(run.out, expectedLines({"http://a.example/trackback/"}));  // " http://...\n"
#pragma once

#include <QByteArray>
#include <QList>

inline QByteArray expectedLines(const QList<QByteArray>& addresses) {
    QList<QByteArray> chunks{QByteArray()};
    for (const QByteArray& address : addresses) {
        if (chunks.last().size() + 1 + address.size() >= 255)
            chunks.append(address);
        else
            chunks.last() += " " + address;
    }
    QByteArray lines;
    for (auto chunk = chunks.crbegin(); chunk != chunks.crend(); ++chunk)
        lines += *chunk + "\n";
    return lines;
}
