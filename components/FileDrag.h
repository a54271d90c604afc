#pragma once
// TFileDrag: lets its owner window receive files dropped from the file manager.
// It filters its owner's events: drag and drop events are handled here alone, every
// other event passes on untouched. A drop of local files fills three parallel lists
// (full path, name, extension), sets FileCount and then calls OnDrop.
//
// EnableDrop switches the owner's acceptDrops. It starts false: an owner may also
// accept drops on its own, and drops still reach the filter then.

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class QWidget;

namespace quorvane {

class TFileDrag : public QObject {
    Q_OBJECT
public:
    // A widget owner is hooked; any other owner leaves the component inert.
    explicit TFileDrag(QObject* owner);
    ~TFileDrag() override;

    // Full path of each dropped file, in drop order ("/" between folders).
    const QStringList& NameWithPath() const { return m_nameWithPath; }
    // The part of each path after its last "/".
    const QStringList& NameOnly() const { return m_nameOnly; }
    // The part of each name after its first ".", without the dot; empty without a dot.
    const QStringList& Extension() const { return m_extension; }
    // Files of the last drop; 0 before any drop.
    int FileCount() const { return m_fileCount; }

    bool EnableDrop() const { return m_enableDrop; }
    void setEnableDrop(bool enable);

    // Called once per drop, after the lists are filled; Sender is this component.
    std::function<void(QObject* Sender)> OnDrop;

    // Splits a path into its name (after the last "/") and extension (after the
    // first "." of the name).
    static void splitName(const QString& path, QString& name, QString& extension);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void handleDrop(const QList<QUrl>& urls);

    QPointer<QWidget> m_owner;
    QStringList m_nameWithPath;
    QStringList m_nameOnly;
    QStringList m_extension;
    int m_fileCount = 0;
    bool m_enableDrop = false;
};

} // namespace quorvane
