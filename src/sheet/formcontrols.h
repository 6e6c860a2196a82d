// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "protocol/header.h"

#include <array>

class GridModel;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QWidget;
class StationListBox;
class StringGrid;

// Makes the item at index the combo box's current one while its edit box
// keeps the text and caret as typed ("04", " 4"); nobody hears of either
// change.
void chooseKeepingText(QComboBox *box, int index);

// The form's controls under their designer names, built at their designed
// places, in the designed tab order, named for screen readers: what a form
// designer's file holds, and nothing of the form's behaviour.
class FormControls {
public:
    // Builds the controls into a scrolled content widget of the form; the
    // grid shows the given cells.
    void setupControls(QWidget *form, GridModel &cells);

    // The controls of the twenty header fields, in the file's order.
    std::array<QWidget *, ProtocolHeader::FieldCount> headerControls() const;

    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;

    QLabel *StaticText1 = nullptr;
    QLabel *StaticText2 = nullptr;
    QPushButton *Oprava = nullptr;
    QPushButton *Tiskb = nullptr;
    QPushButton *PdfButton = nullptr;
    QPushButton *Prehled = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button3 = nullptr;
    QPushButton *Button4 = nullptr;
    QPushButton *Button5 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr,
           *Label5 = nullptr, *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr,
           *Label9 = nullptr, *Label10 = nullptr, *Label13 = nullptr;
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr,
              *Edit5 = nullptr, *Edit6 = nullptr, *Edit7 = nullptr, *Edit8 = nullptr,
              *Edit9 = nullptr, *Edit10 = nullptr;
    QLineEdit *Observers[9] = {}; // Edit18 ... Edit26
    QComboBox *ComboBox1 = nullptr, *ComboBox2 = nullptr, *ComboBox3 = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QFrame *Panel1 = nullptr, *Panel2 = nullptr, *Panel3 = nullptr;
    StationListBox *ListBox1 = nullptr;
    StringGrid *StringGrid1 = nullptr;

private:
    std::array<QLabel *, HeaderLabels::Count> headerLabelControls() const;
    // Gives the fields the names a screen reader announces, the observers'
    // after the labels beside them.
    void nameForScreenReaders(const std::array<QLabel *, 9> &observerLabels);
    void setTabOrder();
};
