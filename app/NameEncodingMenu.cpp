/*
 * Builds a submenu of code pages and keeps the user's pick for each archive path. A pick is stored
 * before the form is told of it; applyToEngine hands the stored pick to the engine, and showState
 * copies the engine's values back onto the items. An empty string stands for automatic in all of
 * them: as item data, as the result for a path without an entry, and in the engine.
 */
#include "NameEncodingMenu.h"

#include "MainFormFm.h"
#include "names/NameDecoding.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace quorvane {

TNameEncodingMenu::TNameEncodingMenu(TMainFormFm& form) : QObject(&form), m_form(form)
{
    NameEncoding1 = new QMenu(tr("Name &Encoding"), &form);
    NameEncoding1->setObjectName(QStringLiteral("NameEncoding1"));
    NameEncoding1->menuAction()->setStatusTip(tr("Choose the code page of names stored without the UTF-8 mark"));
    NameEncoding1->menuAction()->setProperty(TMainFormFm::HelpContextProperty, HelpContext);
    m_group = new QActionGroup(this);
    const auto addItem = [&](const QString& caption, const QString& encoding) {
        QAction* item = NameEncoding1->addAction(caption);
        item->setCheckable(true);
        item->setData(encoding);
        item->setProperty(TMainFormFm::HelpContextProperty, HelpContext);
        m_group->addAction(item);
        // The lambda copies encoding, because the parameter it refers to is gone by the time the
        // item is clicked.
        connect(item, &QAction::triggered, this, [this, encoding] { choose(encoding); });
        return item;
    };
    NameEncodingAutomatic = addItem(tr("&Automatic"), QString());
    NameEncodingAutomatic->setObjectName(QStringLiteral("NameEncodingAutomatic"));
    NameEncodingAutomatic->setStatusTip(tr("Read the names in the code page guessed from them"));
    NameEncodingAutomatic->setChecked(true);
    NameEncoding1->addSeparator();
    for (const engine::names::CodePage& page : engine::names::commonCodePages()) {
        QAction* item = addItem(QString::fromLatin1(page.name), QString::fromLatin1(page.name));
        item->setStatusTip(tr("Read the names in %1").arg(QString::fromLatin1(page.name)));
    }
    form.View1->addSeparator();
    form.View1->addMenu(NameEncoding1);
}

void TNameEncodingMenu::applyToEngine()
{
    // A path without an entry gives an empty string, so an archive with no pick resets the engine
    // to automatic.
    m_form.MainXz.NameEncoding = m_chosen.value(QString::fromStdString(m_form.MainXz.ZipFileName)).toStdString();
}

void TNameEncodingMenu::showState()
{
    const QString guessed = QString::fromStdString(m_form.MainXz.GuessedNameEncoding());
    NameEncodingAutomatic->setText(guessed.isEmpty() ? tr("&Automatic") : tr("&Automatic (%1)").arg(guessed));
    const QString chosen = QString::fromStdString(m_form.MainXz.NameEncoding);
    // The group is exclusive, so checking one item unchecks the previous one. setChecked does not
    // emit triggered, so choose is not entered again from here.
    for (QAction* item : m_group->actions())
        if (item->data().toString() == chosen)
            item->setChecked(true);
}

void TNameEncodingMenu::choose(const QString& encoding)
{
    if (m_form.BusyCount > 0) {
        showState();   // the check goes back to the choice in force
        return;
    }
    const QString path = QString::fromStdString(m_form.MainXz.ZipFileName);
    // Automatic is stored as the absence of an entry.
    if (encoding.isEmpty())
        m_chosen.remove(path);
    else
        m_chosen.insert(path, encoding);
    m_form.NameEncodingClick();
}

} // namespace quorvane
