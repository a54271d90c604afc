<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>FolderChooser</name>
    <message>
        <source>The specified directory does not exist. Create it?</source>
        <translation>Der angegebene Ordner existiert nicht. Soll er erstellt werden?</translation>
    </message>
    <message>
        <source>Could not create the directory %1.</source>
        <translation>Der Ordner %1 konnte nicht erstellt werden.</translation>
    </message>
</context>
<context>
    <name>HelpTopics</name>
    <message>
        <source>Quorvane Help Contents</source>
        <translation>Inhalt der Quorvane-Hilfe</translation>
    </message>
    <message>
        <source>Quick Start Tutorial</source>
        <translation>Schnellstart-Anleitung</translation>
    </message>
    <message>
        <source>The Quorvane Window</source>
        <translation>Das Quorvane-Fenster</translation>
    </message>
    <message>
        <source>Working with Archive Files</source>
        <translation>Arbeiten mit Archivdateien</translation>
    </message>
    <message>
        <source>New Archive</source>
        <translation>Neues Archiv</translation>
    </message>
    <message>
        <source>Open Archive</source>
        <translation>Archiv öffnen</translation>
    </message>
    <message>
        <source>Close Archive</source>
        <translation>Archiv schließen</translation>
    </message>
    <message>
        <source>Copy, Rename and Delete Archive</source>
        <translation>Archiv kopieren, umbenennen und löschen</translation>
    </message>
    <message>
        <source>Browse Archives</source>
        <translation>Archive durchsuchen</translation>
    </message>
    <message>
        <source>Archive Information</source>
        <translation>Archivinformationen</translation>
    </message>
    <message>
        <source>Test Archive</source>
        <translation>Archiv testen</translation>
    </message>
    <message>
        <source>Fix Archive</source>
        <translation>Archiv reparieren</translation>
    </message>
    <message>
        <source>Working with the Files in an Archive</source>
        <translation>Arbeiten mit den Dateien eines Archivs</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>Dateien hinzufügen</translation>
    </message>
    <message>
        <source>Remove Files</source>
        <translation>Dateien entfernen</translation>
    </message>
    <message>
        <source>Extract Files</source>
        <translation>Dateien entpacken</translation>
    </message>
    <message>
        <source>View a File</source>
        <translation>Eine Datei anzeigen</translation>
    </message>
    <message>
        <source>Update Files</source>
        <translation>Dateien aktualisieren</translation>
    </message>
    <message>
        <source>Archive Comment</source>
        <translation>Archivkommentar</translation>
    </message>
    <message>
        <source>Create Group</source>
        <translation>Gruppe erstellen</translation>
    </message>
    <message>
        <source>Update Archive Date</source>
        <translation>Archivdatum aktualisieren</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alle auswählen</translation>
    </message>
    <message>
        <source>Deselect All</source>
        <translation>Auswahl aufheben</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>Konfiguration</translation>
    </message>
    <message>
        <source>Options Tab</source>
        <translation>Registerkarte „Optionen“</translation>
    </message>
    <message>
        <source>Add Options Tab</source>
        <translation>Registerkarte „Hinzufügeoptionen“</translation>
    </message>
    <message>
        <source>Extract Options Tab</source>
        <translation>Registerkarte „Entpackoptionen“</translation>
    </message>
    <message>
        <source>Password Tab</source>
        <translation>Registerkarte „Passwort“</translation>
    </message>
    <message>
        <source>Other Tab</source>
        <translation>Registerkarte „Sonstiges“</translation>
    </message>
    <message>
        <source>Multidisk Mode</source>
        <translation>Mehrdatenträgermodus</translation>
    </message>
    <message>
        <source>Saving Settings</source>
        <translation>Einstellungen speichern</translation>
    </message>
    <message>
        <source>Messages</source>
        <translation>Meldungen</translation>
    </message>
    <message>
        <source>How to Use Help</source>
        <translation>Verwendung der Hilfe</translation>
    </message>
    <message>
        <source>The Help Menu</source>
        <translation>Das Menü „Hilfe“</translation>
    </message>
    <message>
        <source>Configuration: Add Options Tab</source>
        <translation>Konfiguration: Registerkarte „Hinzufügeoptionen“</translation>
    </message>
    <message>
        <source>Configuration: Extract Options Tab</source>
        <translation>Konfiguration: Registerkarte „Entpackoptionen“</translation>
    </message>
    <message>
        <source>Configuration: Options Tab</source>
        <translation>Konfiguration: Registerkarte „Optionen“</translation>
    </message>
    <message>
        <source>Configuration: Other Tab</source>
        <translation>Konfiguration: Registerkarte „Sonstiges“</translation>
    </message>
    <message>
        <source>Configuration: Password Tab</source>
        <translation>Konfiguration: Registerkarte „Passwort“</translation>
    </message>
    <message>
        <source>Name Encoding</source>
        <translation>Namenskodierung</translation>
    </message>
</context>
<context>
    <name>Prompts</name>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
</context>
<context>
    <name>ResultTexts</name>
    <message>
        <source>adding</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>deleting</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>extracting</source>
        <translation>Entpacken</translation>
    </message>
    <message>
        <source>updating</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>updating zip date</source>
        <translation>Aktualisieren des Archivdatums</translation>
    </message>
    <message>
        <source>testing</source>
        <translation>Testen</translation>
    </message>
    <message>
        <source>fixing</source>
        <translation>Reparieren</translation>
    </message>
    <message>
        <source>reading</source>
        <translation>Lesen</translation>
    </message>
    <message>
        <source>Some files were skipped while %1.</source>
        <translation>Beim %1 wurden einige Dateien übersprungen.</translation>
    </message>
    <message>
        <source>Could not find the archive file.</source>
        <translation>Die Archivdatei wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>The archive file is corrupted. Try using the Fix option on it.</source>
        <translation>Die Archivdatei ist beschädigt. Versuchen Sie, sie mit „Archiv reparieren“ zu reparieren.</translation>
    </message>
    <message>
        <source>Ran out of memory while %1.</source>
        <translation>Beim %1 ist der Arbeitsspeicher ausgegangen.</translation>
    </message>
    <message>
        <source>Disk full while %1.</source>
        <translation>Beim %1 ist der Datenträger voll geworden.</translation>
    </message>
    <message>
        <source>Another application is currently performing a similar task. Wait until the other application has completed its operation.</source>
        <translation>Ein anderes Programm führt gerade eine ähnliche Aufgabe aus. Warten Sie, bis das andere Programm seinen Vorgang beendet hat.</translation>
    </message>
    <message>
        <source>The %1 operation was aborted.</source>
        <translation>Der Vorgang wurde beim %1 abgebrochen.</translation>
    </message>
    <message>
        <source>Test failed - Errors in the archive.</source>
        <translation>Test fehlgeschlagen – Fehler im Archiv.</translation>
    </message>
    <message>
        <source>No files ended up being tested in the archive.</source>
        <translation>Im Archiv wurde keine Datei getestet.</translation>
    </message>
    <message>
        <source>The compression or the decompression library could not be found.</source>
        <translation>Die Bibliothek zum Komprimieren oder Entpacken wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>Problem with the temporary file.</source>
        <translation>Problem mit der temporären Datei.</translation>
    </message>
    <message>
        <source>Attempt to remove parent directory.</source>
        <translation>Versuch, den übergeordneten Ordner zu entfernen.</translation>
    </message>
    <message>
        <source>Names repeated in archive after discarding pathnames.</source>
        <translation>Ohne Pfadnamen kommen Namen im Archiv mehrfach vor.</translation>
    </message>
    <message>
        <source>Could not update the Zip archive date. Archive only contains directories or is empty.</source>
        <translation>Das Datum des ZIP-Archivs konnte nicht aktualisiert werden. Das Archiv enthält nur Ordner oder ist leer.</translation>
    </message>
    <message>
        <source>Could not access the Zip file or one of the files to process.</source>
        <translation>Auf die ZIP-Datei oder eine der zu verarbeitenden Dateien konnte nicht zugegriffen werden.</translation>
    </message>
    <message>
        <source>Attempt to work with a multiple-disk Zip archive, but not in multidisk mode.</source>
        <translation>Versuch, mit einem ZIP-Archiv über mehrere Datenträger zu arbeiten, ohne dass der Mehrdatenträgermodus eingeschaltet ist.</translation>
    </message>
    <message>
        <source>An error occured while %1 the specified files.</source>
        <translation>Beim %1 der angegebenen Dateien ist ein Fehler aufgetreten.</translation>
    </message>
    <message>
        <source>file not found.</source>
        <translation>Datei nicht gefunden.</translation>
    </message>
    <message>
        <source>unknown compression.</source>
        <translation>unbekannte Kompressionsmethode.</translation>
    </message>
    <message>
        <source>CRC does not check out.</source>
        <translation>die CRC-Prüfsumme stimmt nicht.</translation>
    </message>
    <message>
        <source>file is already up to date.</source>
        <translation>die Datei ist bereits aktuell.</translation>
    </message>
    <message>
        <source>unable to open file.</source>
        <translation>die Datei kann nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>invalid or no password to decrypt file.</source>
        <translation>kein oder ein falsches Passwort zum Entschlüsseln der Datei.</translation>
    </message>
    <message>
        <source>file&apos;s compressed data is corrupted.</source>
        <translation>die komprimierten Daten der Datei sind beschädigt.</translation>
    </message>
    <message>
        <source>its name or link leads outside the extraction folder.</source>
        <translation>ihr Name oder Link führt aus dem Zielordner heraus.</translation>
    </message>
    <message>
        <source>its path has too many folders or is too long.</source>
        <translation>ihr Pfad hat zu viele Ordner oder ist zu lang.</translation>
    </message>
    <message>
        <source>its LZMA dictionary is larger than the 256 MiB the engine allows.</source>
        <translation>ihr LZMA-Wörterbuch ist größer als die 256 MiB, die das Programm erlaubt.</translation>
    </message>
    <message>
        <source>exists, kept</source>
        <translation>existiert, behalten</translation>
    </message>
    <message>
        <source>another entry was extracted to the same file; this one is left out.</source>
        <translation>ein anderer Eintrag wurde in dieselbe Datei entpackt; dieser wird ausgelassen.</translation>
    </message>
</context>
<context>
    <name>TIniFile</name>
    <message>
        <source>Unable to write to %1</source>
        <translation>In %1 kann nicht geschrieben werden</translation>
    </message>
</context>
<context>
    <name>TOperationAnswers</name>
    <message>
        <source>Do the same for the remaining files</source>
        <translation>Für die übrigen Dateien genauso verfahren</translation>
    </message>
</context>
<context>
    <name>TOperationProgress</name>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message numerus="yes">
        <source>%Ln file</source>
        <translation>
            <numerusform>%Ln Datei</numerusform>
            <numerusform>%Ln Dateien</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln files</source>
        <translation>
            <numerusform>%Ln Datei</numerusform>
            <numerusform>%Ln Dateien</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>quorvane::TBrowseRows</name>
    <message>
        <source>Error #%1</source>
        <translation>Fehler Nr. %1</translation>
    </message>
    <message>
        <source>
The comment could not be read (%1).</source>
        <translation>
Der Kommentar konnte nicht gelesen werden (%1).</translation>
    </message>
    <message>
        <source>
Comment: %1</source>
        <translation>
Kommentar: %1</translation>
    </message>
</context>
<context>
    <name>quorvane::TEditedCopies</name>
    <message>
        <source>The archive &quot;%1&quot; from which &quot;%2&quot; was opened is no longer open.</source>
        <translation>Das Archiv „%1“, aus dem „%2“ geöffnet wurde, ist nicht mehr geöffnet.</translation>
    </message>
    <message>
        <source>The archive &quot;%1&quot; was changed by another program after &quot;%2&quot; was opened.</source>
        <translation>Das Archiv „%1“ wurde von einem anderen Programm geändert, nachdem „%2“ geöffnet wurde.</translation>
    </message>
    <message>
        <source>The password that opened &quot;%1&quot; is no longer known.</source>
        <translation>Das Passwort, mit dem „%1“ geöffnet wurde, ist nicht mehr bekannt.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; was changed. Update it in the archive?</source>
        <translation>Die Datei „%1“ wurde geändert. Im Archiv aktualisieren?</translation>
    </message>
    <message>
        <source>Updating files.</source>
        <translation>Dateien werden aktualisiert.</translation>
    </message>
    <message>
        <source>Save the changed copy elsewhere?</source>
        <translation>Die geänderte Kopie an anderer Stelle speichern?</translation>
    </message>
    <message>
        <source>Save Changed Copy</source>
        <translation>Geänderte Kopie speichern</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>The copy could not be saved as &quot;%1&quot;.</source>
        <translation>Die Kopie konnte nicht als „%1“ gespeichert werden.</translation>
    </message>
</context>
<context>
    <name>quorvane::TEntryListModel</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Uhrzeit</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Packed</source>
        <translation>Gepackt</translation>
    </message>
    <message>
        <source>Ratio</source>
        <translation>Rate</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Pfad</translation>
    </message>
    <message>
        <source>Encrypted (traditional)</source>
        <translation>Verschlüsselt (traditionell)</translation>
    </message>
    <message>
        <source>Encrypted (AES-128)</source>
        <translation>Verschlüsselt (AES-128)</translation>
    </message>
    <message>
        <source>Encrypted (AES-192)</source>
        <translation>Verschlüsselt (AES-192)</translation>
    </message>
    <message>
        <source>Encrypted (AES-256)</source>
        <translation>Verschlüsselt (AES-256)</translation>
    </message>
</context>
<context>
    <name>quorvane::TFrmAbout</name>
    <message>
        <source>Made by the Quorvane project.</source>
        <translation>Erstellt vom Quorvane-Projekt.</translation>
    </message>
    <message>
        <source>Quorvane is free software under the GNU General Public License, version 3 or later. It comes with no warranty.</source>
        <translation>Quorvane ist freie Software unter der GNU General Public License, Version 3 oder später. Es gibt keine Garantie.</translation>
    </message>
    <message>
        <source>About Quorvane</source>
        <translation>Über Quorvane</translation>
    </message>
    <message>
        <source>Quorvane Compression Utility</source>
        <translation>Quorvane-Komprimierungsprogramm</translation>
    </message>
    <message>
        <source>Version 2.0</source>
        <translation>Version 2.0</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>quorvane::TFrmArchiveInfo</name>
    <message>
        <source>Archive Information</source>
        <translation>Archivinformationen</translation>
    </message>
    <message>
        <source>File:</source>
        <translation>Datei:</translation>
    </message>
    <message>
        <source>File Size:</source>
        <translation>Dateigröße:</translation>
    </message>
    <message>
        <source>Files:</source>
        <translation>Dateien:</translation>
    </message>
    <message>
        <source>Compression:</source>
        <translation>Kompression:</translation>
    </message>
    <message>
        <source>File Date/Time:</source>
        <translation>Datum/Uhrzeit:</translation>
    </message>
    <message>
        <source>Comment:</source>
        <translation>Kommentar:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 Bytes</translation>
    </message>
    <message>
        <source>%1%</source>
        <translation>%1 %</translation>
    </message>
</context>
<context>
    <name>quorvane::TFrmBrowse</name>
    <message>
        <source>Quorvane Archive Browser</source>
        <translation>Quorvane-Archivbrowser</translation>
    </message>
    <message>
        <source>Select Archive Directory to Browse</source>
        <translation>Ordner mit Archiven auswählen</translation>
    </message>
    <message>
        <source>Open the Selected Archive </source>
        <translation>Ausgewähltes Archiv öffnen </translation>
    </message>
    <message>
        <source>Archive Name</source>
        <translation>Archivname</translation>
    </message>
    <message>
        <source>Archive Comment</source>
        <translation>Archivkommentar</translation>
    </message>
    <message>
        <source>Select Archive Directory</source>
        <translation>Archivordner auswählen</translation>
    </message>
    <message>
        <source>Archives in %1</source>
        <translation>Archive in %1</translation>
    </message>
</context>
<context>
    <name>quorvane::TFrmConfiguration</name>
    <message>
        <source>Quorvane Configuration</source>
        <translation>Quorvane-Konfiguration</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Add Options</source>
        <translation>Hinzufügeoptionen</translation>
    </message>
    <message>
        <source>Extract Options</source>
        <translation>Entpackoptionen</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Sonstiges</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Settings:</source>
        <translation>&amp;Einstellungen:</translation>
    </message>
    <message>
        <source>&amp;Always on Top</source>
        <translation>Immer im &amp;Vordergrund</translation>
    </message>
    <message>
        <source>Use &amp;Temp File during Add and Delete Options</source>
        <translation>&amp;Temporäre Datei beim Hinzufügen und Entfernen verwenden</translation>
    </message>
    <message>
        <source>Temp &amp;File Folder:</source>
        <translation>Ordner für temporäre &amp;Dateien:</translation>
    </message>
    <message>
        <source>Confirm &amp;When:</source>
        <translation>Bestätigen, &amp;wenn:</translation>
    </message>
    <message>
        <source>Remove Button Pressed</source>
        <translation>„Entfernen“ gedrückt wird</translation>
    </message>
    <message>
        <source>Add Button Pressed</source>
        <translation>„Hinzufügen“ gedrückt wird</translation>
    </message>
    <message>
        <source>Extract Button Pressed</source>
        <translation>„Entpacken“ gedrückt wird</translation>
    </message>
    <message>
        <source>Compression &amp;Level:</source>
        <translation>&amp;Kompressionsstufe:</translation>
    </message>
    <message>
        <source>0 (Stored)</source>
        <translation>0 (nur speichern)</translation>
    </message>
    <message>
        <source>8 (Highest)</source>
        <translation>8 (höchste)</translation>
    </message>
    <message>
        <source>Clear Disks on Multiple &amp;Disk Archive</source>
        <translation>Datenträger bei Mehr&amp;datenträger-Archiven leeren</translation>
    </message>
    <message>
        <source>Include &amp;Hidden Files</source>
        <translation>&amp;Versteckte Dateien einschließen</translation>
    </message>
    <message>
        <source>Remove &amp;Files </source>
        <translation>Dateien ent&amp;fernen </translation>
    </message>
    <message>
        <source>&amp;Store Folder Path in Archive</source>
        <translation>&amp;Ordnerpfad im Archiv speichern</translation>
    </message>
    <message>
        <source>&amp;Recurse Folders into Archive</source>
        <translation>Ordner &amp;rekursiv ins Archiv aufnehmen</translation>
    </message>
    <message>
        <source>Store Files with &amp;Extensions:</source>
        <translation>Dateien mit diesen &amp;Endungen unkomprimiert speichern:</translation>
    </message>
    <message>
        <source>&amp;Extract Options:</source>
        <translation>&amp;Entpackoptionen:</translation>
    </message>
    <message>
        <source>Never Overwrite</source>
        <translation>Nie überschreiben</translation>
    </message>
    <message>
        <source>Always Overwrite</source>
        <translation>Immer überschreiben</translation>
    </message>
    <message>
        <source>Prompt User</source>
        <translation>Nachfragen</translation>
    </message>
    <message>
        <source>Extract All</source>
        <translation>Alle entpacken</translation>
    </message>
    <message>
        <source>Freshen</source>
        <translation>Auffrischen</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Extract Files to &amp;Stored Folder</source>
        <translation>Dateien in den gespeicherten &amp;Ordner entpacken</translation>
    </message>
    <message>
        <source>Overwrite Existing File &amp;Method:</source>
        <translation>Vorhandene Dateien &amp;überschreiben:</translation>
    </message>
    <message>
        <source>&amp;Default Extract Folder:</source>
        <translation>&amp;Standardordner zum Entpacken:</translation>
    </message>
    <message>
        <source>E&amp;xtract Method:</source>
        <translation>Entpack&amp;methode:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Passwort:</translation>
    </message>
    <message>
        <source>Stored &amp;Password for Files:</source>
        <translation>Gespeichertes &amp;Passwort für Dateien:</translation>
    </message>
    <message>
        <source>No Secret Service is running, so the password will be kept for this run only.</source>
        <translation>Es läuft kein Secret Service; das Passwort wird daher nur für diese Sitzung behalten.</translation>
    </message>
    <message>
        <source>&amp;Mouse Double Click Action:</source>
        <translation>Aktion bei &amp;Doppelklick:</translation>
    </message>
    <message>
        <source>Select Action for Quorvane to Perform when you Double Click on a File in an Archive</source>
        <translation>Wählen Sie, was Quorvane beim Doppelklick auf eine Datei im Archiv tun soll</translation>
    </message>
    <message>
        <source>&amp;View the File</source>
        <translation>Datei an&amp;zeigen</translation>
    </message>
    <message>
        <source>&amp;Extract the File from the Archive</source>
        <translation>Datei aus dem Archiv &amp;entpacken</translation>
    </message>
    <message>
        <source>&amp;Remove the File from the Archive</source>
        <translation>Datei aus dem Archiv ent&amp;fernen</translation>
    </message>
    <message>
        <source>Close Archive &amp;Browser after opening an Archive</source>
        <translation>Archiv&amp;browser nach dem Öffnen eines Archivs schließen</translation>
    </message>
    <message>
        <source>The password will be used to encrypt any new files added to an archive and to unencrypt files in the archive that are password encrypted.  Leave the password blank if you desire no file encryption.  The password can be up to 80 characters.</source>
        <translation>Das Passwort verschlüsselt alle neu zu einem Archiv hinzugefügten Dateien und entschlüsselt die mit einem Passwort verschlüsselten Dateien im Archiv. Lassen Sie das Passwort leer, wenn Sie keine Verschlüsselung wünschen. Das Passwort kann bis zu 80 Zeichen lang sein.</translation>
    </message>
</context>
<context>
    <name>quorvane::TFrmCreateGroup</name>
    <message>
        <source>Create Program Group</source>
        <translation>Programmgruppe erstellen</translation>
    </message>
    <message>
        <source>Extract to Folder:</source>
        <translation>Entpacken in Ordner:</translation>
    </message>
    <message>
        <source>Program Group Name:</source>
        <translation>Name der Programmgruppe:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Type a name for the program group.</source>
        <translation>Geben Sie einen Namen für die Programmgruppe ein.</translation>
    </message>
    <message>
        <source>The program group name cannot hold control characters.</source>
        <translation>Der Name der Programmgruppe darf keine Steuerzeichen enthalten.</translation>
    </message>
    <message>
        <source>The program group name is too long.</source>
        <translation>Der Name der Programmgruppe ist zu lang.</translation>
    </message>
    <message>
        <source>Unable to create group.</source>
        <translation>Die Gruppe kann nicht erstellt werden.</translation>
    </message>
    <message>
        <source>%1 (its path is too long for a launcher)</source>
        <translation>%1 (der Pfad ist für einen Starter zu lang)</translation>
    </message>
    <message>
        <source>%1 (the menu did not take it)</source>
        <translation>%1 (das Menü hat ihn nicht angenommen)</translation>
    </message>
    <message>
        <source>No launcher could be made for these files:
</source>
        <translation>Für diese Dateien konnte kein Starter erstellt werden:
</translation>
    </message>
    <message>
        <source>This option will extract all files within this archive to the selected directory.  It will also create a windows program group and add an icon representing each file in the archive.  Select the name of the windows program group to create.</source>
        <translation>Diese Funktion entpackt alle Dateien dieses Archivs in den gewählten Ordner. Außerdem erstellt sie im Anwendungsmenü eine Programmgruppe mit einem Starter für jede Datei des Archivs. Wählen Sie den Namen der zu erstellenden Programmgruppe.</translation>
    </message>
</context>
<context>
    <name>quorvane::THelpWindow</name>
    <message>
        <source>Quorvane Help</source>
        <translation>Quorvane-Hilfe</translation>
    </message>
    <message>
        <source>Quorvane Help cannot be shown because its help file, %1, is not installed.</source>
        <translation>Die Quorvane-Hilfe kann nicht angezeigt werden, weil ihre Hilfedatei %1 nicht installiert ist.</translation>
    </message>
    <message>
        <source>Quorvane Help cannot be shown because its help file, %1, cannot be read.</source>
        <translation>Die Quorvane-Hilfe kann nicht angezeigt werden, weil ihre Hilfedatei %1 nicht gelesen werden kann.</translation>
    </message>
    <message>
        <source>Navigation</source>
        <translation>Navigation</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Forward</source>
        <translation>&amp;Vorwärts</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Inhalt</translation>
    </message>
    <message>
        <source>&amp;Search</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>%1 - Quorvane Help</source>
        <translation>%1 – Quorvane-Hilfe</translation>
    </message>
    <message>
        <source>Co&amp;ntents</source>
        <translation>I&amp;nhalt</translation>
    </message>
    <message>
        <source>&amp;Type the first letters of a word:</source>
        <translation>&amp;Anfangsbuchstaben eines Wortes eingeben:</translation>
    </message>
    <message>
        <source>&amp;Index</source>
        <translation>In&amp;dex</translation>
    </message>
</context>
<context>
    <name>quorvane::TMainFormFm</name>
    <message>
        <source>Open Archive</source>
        <translation>Archiv öffnen</translation>
    </message>
    <message>
        <source>Copy Archive To</source>
        <translation>Archiv kopieren nach</translation>
    </message>
    <message>
        <source>Rename Archive To</source>
        <translation>Archiv umbenennen in</translation>
    </message>
    <message>
        <source>Are you sure you want to delete file
&quot;%1&quot;?</source>
        <translation>Soll die Datei
„%1“ wirklich gelöscht werden?</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; already exists. Do you want to replace this file?</source>
        <translation>Die Datei „%1“ existiert bereits. Soll sie ersetzt werden?</translation>
    </message>
    <message>
        <source>The archive file, %1, Cannot be located.  Please select another archive.</source>
        <translation>Die Archivdatei %1 wurde nicht gefunden. Bitte wählen Sie ein anderes Archiv.</translation>
    </message>
    <message>
        <source>Are you sure you want to abort the current process?</source>
        <translation>Soll der laufende Vorgang wirklich abgebrochen werden?</translation>
    </message>
    <message>
        <source>Adding %1.</source>
        <translation>%1 wird hinzugefügt.</translation>
    </message>
    <message>
        <source>Updating %1.</source>
        <translation>%1 wird aktualisiert.</translation>
    </message>
    <message>
        <source>Extracting %1.</source>
        <translation>%1 wird entpackt.</translation>
    </message>
    <message>
        <source>Testing %1.</source>
        <translation>%1 wird getestet.</translation>
    </message>
    <message>
        <source>Deleting %1.</source>
        <translation>%1 wird entfernt.</translation>
    </message>
    <message>
        <source>Fixing %1.</source>
        <translation>%1 wird repariert.</translation>
    </message>
    <message>
        <source>File %1 failed test: %2</source>
        <translation>Datei %1 hat den Test nicht bestanden: %2</translation>
    </message>
    <message>
        <source>Skipping %1, %2</source>
        <translation>%1 wird übersprungen, %2</translation>
    </message>
    <message>
        <source>The file %1 already exists. Do you want to replace this file?</source>
        <translation>Die Datei %1 existiert bereits. Soll sie ersetzt werden?</translation>
    </message>
    <message>
        <source>Please insert the last disk of the set.</source>
        <translation>Bitte legen Sie den letzten Datenträger des Satzes ein.</translation>
    </message>
    <message>
        <source>Please insert disk #%1 of the set.</source>
        <translation>Bitte legen Sie Datenträger Nr. %1 des Satzes ein.</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>Datei nicht gefunden</translation>
    </message>
    <message>
        <source>Invalid filename</source>
        <translation>Ungültiger Dateiname</translation>
    </message>
    <message>
        <source>I/O error %1</source>
        <translation>Ein-/Ausgabefehler %1</translation>
    </message>
    <message>
        <source>You are about to Add one or more files to the %1 Archive file.  Are you sure you want to do this?</source>
        <translation>Sie sind dabei, eine oder mehrere Dateien zur Archivdatei %1 hinzuzufügen. Möchten Sie das wirklich?</translation>
    </message>
    <message>
        <source>Adding selected files.</source>
        <translation>Ausgewählte Dateien werden hinzugefügt.</translation>
    </message>
    <message>
        <source>Added %1 to %2.</source>
        <translation>%1 zu %2 hinzugefügt.</translation>
    </message>
    <message>
        <source>Add operation completed.  To test the archive, you must close it first, then select the test option from the file menu.</source>
        <translation>Hinzufügen abgeschlossen. Um das Archiv zu testen, schließen Sie es zuerst und wählen dann „Archiv testen“ im Menü „Datei“.</translation>
    </message>
    <message>
        <source>Nothing was added from the folder %1</source>
        <translation>Aus dem Ordner %1 wurde nichts hinzugefügt</translation>
    </message>
    <message>
        <source>Nothing was added from the folders %1</source>
        <translation>Aus den Ordnern %1 wurde nichts hinzugefügt</translation>
    </message>
    <message>
        <source>: &quot;Recurse Folders into Archive&quot; is off, so a dropped folder adds no files. Turn it on in Options, Configuration..., on the Add Options tab, and drop the folder again.</source>
        <translation>: „Ordner rekursiv ins Archiv aufnehmen“ ist ausgeschaltet, daher fügt ein abgelegter Ordner keine Dateien hinzu. Schalten Sie es unter Optionen, Konfiguration..., Registerkarte „Hinzufügeoptionen“ ein und legen Sie den Ordner erneut ab.</translation>
    </message>
    <message>
        <source>You must Open an existing Archive or Create a new one before adding files.  Do you want to create a new archive file?</source>
        <translation>Vor dem Hinzufügen von Dateien müssen Sie ein vorhandenes Archiv öffnen oder ein neues erstellen. Möchten Sie eine neue Archivdatei erstellen?</translation>
    </message>
    <message>
        <source>You have chosen to Remove the selected file(s) from the %1 Archive file.  Are you sure you want to do this?</source>
        <translation>Sie haben gewählt, die ausgewählten Dateien aus der Archivdatei %1 zu entfernen. Möchten Sie das wirklich?</translation>
    </message>
    <message>
        <source>Deleting selected files.</source>
        <translation>Ausgewählte Dateien werden entfernt.</translation>
    </message>
    <message>
        <source>Removed %1 from %2.</source>
        <translation>%1 aus %2 entfernt.</translation>
    </message>
    <message>
        <source>You are about to Extract the selected file(s) from the %1 Archive file.  The file(s) will be created on your disk drive.  Are you sure you want to do this?</source>
        <translation>Sie sind dabei, die ausgewählten Dateien aus der Archivdatei %1 zu entpacken. Die Dateien werden auf Ihrem Datenträger angelegt. Möchten Sie das wirklich?</translation>
    </message>
    <message>
        <source>Extract To</source>
        <translation>Entpacken nach</translation>
    </message>
    <message>
        <source>Extracting selected files.</source>
        <translation>Ausgewählte Dateien werden entpackt.</translation>
    </message>
    <message>
        <source>Extracted %1 to %2.</source>
        <translation>%1 nach %2 entpackt.</translation>
    </message>
    <message>
        <source>Updating files.</source>
        <translation>Dateien werden aktualisiert.</translation>
    </message>
    <message>
        <source>Updated %1 in %2.</source>
        <translation>%1 in %2 aktualisiert.</translation>
    </message>
    <message>
        <source>Updating ZIP date.</source>
        <translation>ZIP-Datum wird aktualisiert.</translation>
    </message>
    <message>
        <source>Test Archive</source>
        <translation>Archiv testen</translation>
    </message>
    <message>
        <source>Testing archive %1</source>
        <translation>Archiv %1 wird getestet</translation>
    </message>
    <message>
        <source>Tested %1 in %2.</source>
        <translation>%1 in %2 getestet.</translation>
    </message>
    <message>
        <source>All files in the archive are OK.</source>
        <translation>Alle Dateien im Archiv sind in Ordnung.</translation>
    </message>
    <message>
        <source>All files tested in the archive are OK.
(Some files were skipped)</source>
        <translation>Alle getesteten Dateien im Archiv sind in Ordnung.
(Einige Dateien wurden übersprungen)</translation>
    </message>
    <message>
        <source>Fix Archive</source>
        <translation>Archiv reparieren</translation>
    </message>
    <message>
        <source>The specified Zip file has been fixed.</source>
        <translation>Die angegebene ZIP-Datei wurde repariert.</translation>
    </message>
    <message>
        <source>The specified Zip file is too corrupted to be fixed.</source>
        <translation>Die angegebene ZIP-Datei ist zu stark beschädigt, um repariert zu werden.</translation>
    </message>
    <message numerus="yes">
        <source>Reading %n items...</source>
        <translation>
            <numerusform>%n Eintrag wird gelesen...</numerusform>
            <numerusform>%n Einträge werden gelesen...</numerusform>
        </translation>
    </message>
    <message>
        <source>New Archive</source>
        <translation>Neues Archiv</translation>
    </message>
    <message>
        <source>Zip file (*.ZIP *.zip);;All files (*)</source>
        <translation>ZIP-Datei (*.ZIP *.zip);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>Dateien hinzufügen</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>New Zip</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Create a new ZIP file</source>
        <translation>Eine neue ZIP-Datei erstellen</translation>
    </message>
    <message>
        <source>Open Zip</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Open an existing ZIP file</source>
        <translation>Eine vorhandene ZIP-Datei öffnen</translation>
    </message>
    <message>
        <source>Close Zip</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Close the open ZIP file</source>
        <translation>Die geöffnete ZIP-Datei schließen</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Add files to the open ZIP file</source>
        <translation>Dateien zur geöffneten ZIP-Datei hinzufügen</translation>
    </message>
    <message>
        <source>Extract</source>
        <translation>Entpacken</translation>
    </message>
    <message>
        <source>Extract files from the open ZIP file</source>
        <translation>Dateien aus der geöffneten ZIP-Datei entpacken</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Remove files from the open ZIP file</source>
        <translation>Dateien aus der geöffneten ZIP-Datei entfernen</translation>
    </message>
    <message>
        <source>View File</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>View the contents of the selected file</source>
        <translation>Den Inhalt der ausgewählten Datei anzeigen</translation>
    </message>
    <message>
        <source>Configure</source>
        <translation>Konfigurieren</translation>
    </message>
    <message>
        <source>Configure Quorvane</source>
        <translation>Quorvane konfigurieren</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Abort the current process</source>
        <translation>Den laufenden Vorgang abbrechen</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;New Archive...</source>
        <translation>&amp;Neues Archiv...</translation>
    </message>
    <message>
        <source>Create a new Archive file.</source>
        <translation>Eine neue Archivdatei erstellen.</translation>
    </message>
    <message>
        <source>&amp;Open Archive...</source>
        <translation>Archiv ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>Open an existing Archive file.</source>
        <translation>Eine vorhandene Archivdatei öffnen.</translation>
    </message>
    <message>
        <source>&amp;Close Archive...</source>
        <translation>Archiv &amp;schließen...</translation>
    </message>
    <message>
        <source>Close current Archive file.</source>
        <translation>Die aktuelle Archivdatei schließen.</translation>
    </message>
    <message>
        <source>Copy &amp;Archive...</source>
        <translation>Archiv &amp;kopieren...</translation>
    </message>
    <message>
        <source>Copy the Open Archive</source>
        <translation>Das geöffnete Archiv kopieren</translation>
    </message>
    <message>
        <source>&amp;Rename Archive...</source>
        <translation>Archiv &amp;umbenennen...</translation>
    </message>
    <message>
        <source>Rename or move the Open Archive </source>
        <translation>Das geöffnete Archiv umbenennen oder verschieben </translation>
    </message>
    <message>
        <source>&amp;Delete Archive...</source>
        <translation>Archiv &amp;löschen...</translation>
    </message>
    <message>
        <source>Delete the Open Archive file</source>
        <translation>Die geöffnete Archivdatei löschen</translation>
    </message>
    <message>
        <source>&amp;Browse Archives...</source>
        <translation>Archive &amp;durchsuchen...</translation>
    </message>
    <message>
        <source>Browse Comments for Archived Files</source>
        <translation>Die Kommentare von Archivdateien durchsehen</translation>
    </message>
    <message>
        <source>Archive &amp;Information</source>
        <translation>Archiv&amp;informationen</translation>
    </message>
    <message>
        <source>View Archive information</source>
        <translation>Informationen über das Archiv anzeigen</translation>
    </message>
    <message>
        <source>&amp;Test Archive...</source>
        <translation>Archiv &amp;testen...</translation>
    </message>
    <message>
        <source>Test the selected Archive file</source>
        <translation>Die ausgewählte Archivdatei testen</translation>
    </message>
    <message>
        <source>&amp;Fix Archive...</source>
        <translation>Archiv &amp;reparieren...</translation>
    </message>
    <message>
        <source>Fix a damaged Archive file</source>
        <translation>Eine beschädigte Archivdatei reparieren</translation>
    </message>
    <message>
        <source>&amp;Normal</source>
        <translation>&amp;Normal</translation>
    </message>
    <message>
        <source>Fix an Archive file with the normal option</source>
        <translation>Eine Archivdatei auf die normale Art reparieren</translation>
    </message>
    <message>
        <source>&amp;Agressive</source>
        <translation>&amp;Aggressiv</translation>
    </message>
    <message>
        <source>Fix an Archive file with the Agressive option</source>
        <translation>Eine Archivdatei auf die aggressive Art reparieren</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Close Quorvane</source>
        <translation>Quorvane beenden</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Add...</source>
        <translation>&amp;Hinzufügen...</translation>
    </message>
    <message>
        <source>Add files to current Archive file.</source>
        <translation>Dateien zur aktuellen Archivdatei hinzufügen.</translation>
    </message>
    <message>
        <source>&amp;Remove...</source>
        <translation>&amp;Entfernen...</translation>
    </message>
    <message>
        <source>Remove selected files from current Archive file.</source>
        <translation>Die ausgewählten Dateien aus der aktuellen Archivdatei entfernen.</translation>
    </message>
    <message>
        <source>&amp;Extract...</source>
        <translation>E&amp;ntpacken...</translation>
    </message>
    <message>
        <source>Extract selected files from current Archive file.</source>
        <translation>Die ausgewählten Dateien aus der aktuellen Archivdatei entpacken.</translation>
    </message>
    <message>
        <source>&amp;View </source>
        <translation>An&amp;zeigen </translation>
    </message>
    <message>
        <source>View or Run selected file</source>
        <translation>Die ausgewählte Datei anzeigen oder ausführen</translation>
    </message>
    <message>
        <source>&amp;Update...</source>
        <translation>A&amp;ktualisieren...</translation>
    </message>
    <message>
        <source>Update selected files in the current Archive file.</source>
        <translation>Die ausgewählten Dateien in der aktuellen Archivdatei aktualisieren.</translation>
    </message>
    <message>
        <source>Add Co&amp;mment...</source>
        <translation>Ko&amp;mmentar hinzufügen...</translation>
    </message>
    <message>
        <source>Add a Comment to Archive File</source>
        <translation>Der Archivdatei einen Kommentar hinzufügen</translation>
    </message>
    <message>
        <source>Create &amp;Group...</source>
        <translation>&amp;Gruppe erstellen...</translation>
    </message>
    <message>
        <source>Create Windows Program Group &amp; Icons</source>
        <translation>Eine Programmgruppe mit Startern im Anwendungsmenü erstellen</translation>
    </message>
    <message>
        <source>Up&amp;date Archive Date</source>
        <translation>Archiv&amp;datum aktualisieren</translation>
    </message>
    <message>
        <source>Update the file date of the current Archive file.</source>
        <translation>Das Dateidatum der aktuellen Archivdatei aktualisieren.</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>&amp;Alle auswählen</translation>
    </message>
    <message>
        <source>Select all the files in the Archive file.</source>
        <translation>Alle Dateien der Archivdatei auswählen.</translation>
    </message>
    <message>
        <source>&amp;Deselect All</source>
        <translation>Auswahl au&amp;fheben</translation>
    </message>
    <message>
        <source>Deselect all the files in the Archive file</source>
        <translation>Die Auswahl aller Dateien der Archivdatei aufheben</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Werkzeugleiste</translation>
    </message>
    <message>
        <source>Display Buttons</source>
        <translation>Schaltflächen anzeigen</translation>
    </message>
    <message>
        <source>Text Labels</source>
        <translation>Beschriftungen</translation>
    </message>
    <message>
        <source>Status bar</source>
        <translation>Statusleiste</translation>
    </message>
    <message>
        <source>Sort by Name</source>
        <translation>Nach Name sortieren</translation>
    </message>
    <message>
        <source>Sort by Date</source>
        <translation>Nach Datum sortieren</translation>
    </message>
    <message>
        <source>Sort by Time</source>
        <translation>Nach Uhrzeit sortieren</translation>
    </message>
    <message>
        <source>Sort by Size</source>
        <translation>Nach Größe sortieren</translation>
    </message>
    <message>
        <source>Sort by Packed Size</source>
        <translation>Nach gepackter Größe sortieren</translation>
    </message>
    <message>
        <source>Sort by Ratio</source>
        <translation>Nach Rate sortieren</translation>
    </message>
    <message>
        <source>Sort by Path</source>
        <translation>Nach Pfad sortieren</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>&amp;Configuration...</source>
        <translation>&amp;Konfiguration...</translation>
    </message>
    <message>
        <source>&amp;Multidisk mode</source>
        <translation>&amp;Mehrdatenträgermodus</translation>
    </message>
    <message>
        <source>Allow files to span multiple disks.</source>
        <translation>Dateien dürfen sich über mehrere Datenträger erstrecken.</translation>
    </message>
    <message>
        <source>&amp;Save Settings on &amp;Exit</source>
        <translation>Einstellungen beim &amp;Beenden speichern</translation>
    </message>
    <message>
        <source>Save Quorvane configuration upon exit</source>
        <translation>Die Konfiguration von Quorvane beim Beenden speichern</translation>
    </message>
    <message>
        <source>Save Settings &amp;Now</source>
        <translation>Einstellungen &amp;jetzt speichern</translation>
    </message>
    <message>
        <source>Save current settings Now</source>
        <translation>Die aktuellen Einstellungen jetzt speichern</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Inhalt</translation>
    </message>
    <message>
        <source>Display Contents of Quorvane Help</source>
        <translation>Den Inhalt der Quorvane-Hilfe anzeigen</translation>
    </message>
    <message>
        <source>&amp;Search for Help On...</source>
        <translation>&amp;Suche in der Hilfe...</translation>
    </message>
    <message>
        <source>Search Help for selected topic</source>
        <translation>In der Hilfe nach einem Thema suchen</translation>
    </message>
    <message>
        <source>&amp;How to Use Help</source>
        <translation>&amp;Verwendung der Hilfe</translation>
    </message>
    <message>
        <source>Information on using Windows help </source>
        <translation>Informationen zur Verwendung der Hilfe </translation>
    </message>
    <message>
        <source>&amp;Quick Start Tutorial...</source>
        <translation>Sch&amp;nellstart-Anleitung...</translation>
    </message>
    <message>
        <source>Displays Quorvane Quick Start Tutorial</source>
        <translation>Zeigt die Schnellstart-Anleitung von Quorvane</translation>
    </message>
    <message>
        <source>&amp;Read Me File...</source>
        <translation>&amp;Liesmich-Datei...</translation>
    </message>
    <message>
        <source>Additional information on Quorvane</source>
        <translation>Weitere Informationen über Quorvane</translation>
    </message>
    <message>
        <source>&amp;About Quorvane...</source>
        <translation>Ü&amp;ber Quorvane...</translation>
    </message>
    <message>
        <source>Displays Quorvane version and copyright information</source>
        <translation>Zeigt Version und Urheberrecht von Quorvane</translation>
    </message>
    <message>
        <source>&amp;Add File</source>
        <translation>Datei &amp;hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Remove File</source>
        <translation>Datei &amp;entfernen</translation>
    </message>
    <message>
        <source>&amp;Extract File</source>
        <translation>Datei entpa&amp;cken</translation>
    </message>
    <message>
        <source>&amp;View File </source>
        <translation>Datei an&amp;zeigen </translation>
    </message>
    <message>
        <source>&amp;New Archive</source>
        <translation>&amp;Neues Archiv</translation>
    </message>
    <message>
        <source>&amp;Open Archive</source>
        <translation>Archiv &amp;öffnen</translation>
    </message>
    <message>
        <source>&amp;Close Archive</source>
        <translation>Archiv &amp;schließen</translation>
    </message>
    <message>
        <source>Select All Files in the Archive</source>
        <translation>Alle Dateien im Archiv auswählen</translation>
    </message>
    <message>
        <source>Deselect All Files in the Archive</source>
        <translation>Die Auswahl aller Dateien im Archiv aufheben</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n entries</source>
        <translation>
            <numerusform>%1 von %n Eintrag</numerusform>
            <numerusform>%1 von %n Einträgen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Entries, %1 Bytes, %2 Bytes.</source>
        <translation>
            <numerusform>%n Eintrag, %1 Bytes, %2 Bytes.</numerusform>
            <numerusform>%n Einträge, %1 Bytes, %2 Bytes.</numerusform>
        </translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Unbenannt</translation>
    </message>
    <message>
        <source> - Quorvane for Windows 95</source>
        <translation> – Quorvane für Windows 95</translation>
    </message>
    <message>
        <source>The archive %1 has no entries yet. It is written when the first files are added to it.</source>
        <translation>Das Archiv %1 hat noch keine Einträge. Es wird geschrieben, sobald die ersten Dateien hinzugefügt werden.</translation>
    </message>
</context>
<context>
    <name>quorvane::TNameEncodingMenu</name>
    <message>
        <source>Name &amp;Encoding</source>
        <translation>Namens&amp;kodierung</translation>
    </message>
    <message>
        <source>Choose the code page of names stored without the UTF-8 mark</source>
        <translation>Die Codepage der ohne UTF-8-Kennzeichen gespeicherten Namen wählen</translation>
    </message>
    <message>
        <source>&amp;Automatic</source>
        <translation>&amp;Automatisch</translation>
    </message>
    <message>
        <source>Read the names in the code page guessed from them</source>
        <translation>Die Namen in der aus ihnen erratenen Codepage lesen</translation>
    </message>
    <message>
        <source>Read the names in %1</source>
        <translation>Die Namen in %1 lesen</translation>
    </message>
    <message>
        <source>&amp;Automatic (%1)</source>
        <translation>&amp;Automatisch (%1)</translation>
    </message>
</context>
<context>
    <name>quorvane::TPasswordDialog</name>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>The password was wrong. Try again.</source>
        <translation>Das Passwort war falsch. Versuchen Sie es noch einmal.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is encrypted. Password:</source>
        <translation>Die Datei „%1“ ist verschlüsselt. Passwort:</translation>
    </message>
    <message>
        <source>&amp;Show</source>
        <translation>&amp;Anzeigen</translation>
    </message>
    <message>
        <source>&amp;Skip</source>
        <translation>Über&amp;springen</translation>
    </message>
</context>
<context>
    <name>quorvane::TQuickFilter</name>
    <message>
        <source>&amp;Filter:</source>
        <translation>&amp;Filter:</translation>
    </message>
    <message>
        <source>Part of a path</source>
        <translation>Teil eines Pfads</translation>
    </message>
    <message>
        <source>&amp;Quick Filter</source>
        <translation>&amp;Schnellfilter</translation>
    </message>
    <message>
        <source>Show only the entries whose path contains a text</source>
        <translation>Nur die Einträge zeigen, deren Pfad einen Text enthält</translation>
    </message>
</context>
<context>
    <name>quorvane::TSkippedFilesDialog</name>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message numerus="yes">
        <source>%n more warning of this operation:</source>
        <translation>
            <numerusform>%n weitere Warnung dieses Vorgangs:</numerusform>
            <numerusform>%n weitere Warnungen dieses Vorgangs:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n more warnings of this operation:</source>
        <translation>
            <numerusform>%n weitere Warnung dieses Vorgangs:</numerusform>
            <numerusform>%n weitere Warnungen dieses Vorgangs:</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
</context>
<context>
    <name>quorvane::TTextViewer</name>
    <message>
        <source>The file %1 cannot be read.</source>
        <translation>Die Datei %1 kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Not a text file: shown as a hex dump of its first %1 MB.</source>
        <translation>Keine Textdatei: die ersten %1 MB werden als Hex-Dump angezeigt.</translation>
    </message>
    <message>
        <source>Not a text file: shown as a hex dump.</source>
        <translation>Keine Textdatei: wird als Hex-Dump angezeigt.</translation>
    </message>
    <message>
        <source>

[Only the first %1 MB of the file are shown.]</source>
        <translation>

[Nur die ersten %1 MB der Datei werden angezeigt.]</translation>
    </message>
</context>
</TS>
