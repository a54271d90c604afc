#pragma once
// What the user answered "for the remaining files" during one operation (the replace
// question and the skipping warning), the warnings kept back until it ends, and the
// passwords typed for archives in this run. Passwords live in memory only: they are
// never written to the settings, the secret store or anywhere else.

#include <QCoreApplication>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace quorvane {

class TOperationAnswers {
public:
    static QString forAllText()
    {
        return QCoreApplication::translate("TOperationAnswers", "Do the same for the remaining files");
    }

    // A new operation starts (the window becomes busy): the answers given for all are
    // forgotten, the passwords of this run are kept.
    void begin();
    // Shows the warnings kept back, in one box, and forgets them.
    void showKeptWarnings(QWidget* parent);

    // The replace question: the answer that holds for the rest of the operation.
    std::optional<bool> replaceAll;
    // The skipping warning: once ticked, further warnings are kept back.
    bool keepWarnings = false;
    QStringList keptWarnings;

    // ---- Passwords ----
    QString passwordFor(const QString& archive) const { return m_passwords.value(archive); }
    void rememberPassword(const QString& archive, const QString& password) { m_passwords.insert(archive, password); }
    void forgetPassword(const QString& archive) { m_passwords.remove(archive); }
    // Whether the remembered password was offered in this operation already.
    bool rememberedOffered = false;
    // The entry for which the user typed the last password, so that a second question
    // about it says the password was wrong.
    QString typedFor;

private:
    QHash<QString, QString> m_passwords;
};

} // namespace quorvane
