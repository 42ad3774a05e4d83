// Picking an entry of a box's combo in tests, as the user does.
#pragma once

#include <QComboBox>

#include <string>

// Selects the entry with the text and sends the choice; false when the
// combo has no such entry (the caller pumps the events).
inline bool pick_combo_entry(QComboBox *cb, const char *text) {
    int k = cb ? cb->findText(text) : -1;
    if (k < 0) return false;
    cb->setCurrentIndex(k);
    cb->activated(k);
    return true;
}

// The entries' texts joined by ",".
inline std::string combo_texts(QComboBox *cb) {
    std::string out;
    for (int i = 0; cb && i < cb->count(); i++) out += (i ? "," : "") + cb->itemText(i).toStdString();
    return out;
}
