// Reading and clicking the list widget of a box in tests.
#pragma once

#include <QListWidget>
#include <QTest>

#include <string>

// The entries' texts joined by ",".
inline std::string list_texts(QListWidget *l) {
    std::string out;
    for (int i = 0; i < l->count(); i++) out += (i ? "," : "") + l->item(i)->text().toStdString();
    return out;
}

// A left click on the middle of an entry (the caller pumps the events).
inline void click_list_row(QListWidget *l, int row) {
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
}
