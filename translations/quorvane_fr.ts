<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>FolderChooser</name>
    <message>
        <source>The specified directory does not exist. Create it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not create the directory %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HelpTopics</name>
    <message>
        <source>Quorvane Help Contents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quick Start Tutorial</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Quorvane Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Working with Archive Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Archive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Archive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close Archive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy, Rename and Delete Archive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse Archives</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Archive Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test Archive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fix Archive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Working with the Files in an Archive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extract Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View a File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Archive Comment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create Group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update Archive Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deselect All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Options Tab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Options Tab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extract Options Tab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password Tab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other Tab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Multidisk Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saving Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Messages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>How to Use Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Help Menu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configuration: Add Options Tab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configuration: Extract Options Tab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configuration: Options Tab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configuration: Other Tab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configuration: Password Tab</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Prompts</name>
    <message>
        <source>Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ResultTexts</name>
    <message>
        <source>adding</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>deleting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>extracting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>updating</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>updating zip date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>testing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>fixing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>reading</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Some files were skipped while %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not find the archive file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The archive file is corrupted. Try using the Fix option on it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ran out of memory while %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disk full while %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Another application is currently performing a similar task. Wait until the other application has completed its operation.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The %1 operation was aborted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test failed - Errors in the archive.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No files ended up being tested in the archive.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The compression or the decompression library could not be found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Problem with the temporary file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attempt to remove parent directory.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Names repeated in archive after discarding pathnames.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not update the Zip archive date. Archive only contains directories or is empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not access the Zip file or one of the files to process.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attempt to work with a multiple-disk Zip archive, but not in multidisk mode.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An error occured while %1 the specified files.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>file not found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown compression.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CRC does not check out.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>file is already up to date.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unable to open file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>invalid or no password to decrypt file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>file&apos;s compressed data is corrupted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its name or link leads outside the extraction folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its path has too many folders or is too long.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its LZMA dictionary is larger than the 256 MiB the engine allows.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TIniFile</name>
    <message>
        <source>Unable to write to %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TOperationAnswers</name>
    <message>
        <source>Do the same for the remaining files</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TOperationProgress</name>
    <message>
        <source>%1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%Ln file</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln files</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>quorvane::TBrowseRows</name>
    <message>
        <source>Error #%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
The comment could not be read (%1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
Comment: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quorvane::TEntryListModel</name>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Packed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ratio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encrypted (traditional)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encrypted (AES-128)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encrypted (AES-192)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encrypted (AES-256)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quorvane::TFrmAbout</name>
    <message>
        <source>Made by the Quorvane project.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quorvane is free software under the GNU General Public License, version 3 or later. It comes with no warranty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About Quorvane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quorvane Compression Utility</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version 2.0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quorvane::TFrmArchiveInfo</name>
    <message>
        <source>Archive Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Size:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compression:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Date/Time:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comment:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1%</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quorvane::TFrmBrowse</name>
    <message>
        <source>Quorvane Archive Browser</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Archive Directory to Browse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open the Selected Archive </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Archive Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Archive Comment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Archive Directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Archives in %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quorvane::TFrmConfiguration</name>
    <message>
        <source>Quorvane Configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extract Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Settings:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Always on Top</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use &amp;Temp File during Add and Delete Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Temp &amp;File Folder:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm &amp;When:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Button Pressed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Button Pressed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extract Button Pressed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compression &amp;Level:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0 (Stored)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>8 (Highest)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear Disks on Multiple &amp;Disk Archive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Include &amp;Hidden Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove &amp;Files </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Store Folder Path in Archive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Recurse Folders into Archive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Store Files with &amp;Extensions:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Extract Options:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Never Overwrite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Always Overwrite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prompt User</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extract All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Freshen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extract Files to &amp;Stored Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Overwrite Existing File &amp;Method:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Default Extract Folder:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xtract Method:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stored &amp;Password for Files:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Secret Service is running, so the password will be kept for this run only.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Mouse Double Click Action:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Action for Quorvane to Perform when you Double Click on a File in an Archive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;View the File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Extract the File from the Archive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Remove the File from the Archive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close Archive &amp;Browser after opening an Archive</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quorvane::TFrmCreateGroup</name>
    <message>
        <source>Create Program Group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extract to Folder:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Program Group Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type a name for the program group.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The program group name cannot hold control characters.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The program group name is too long.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to create group.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (its path is too long for a launcher)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (the menu did not take it)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No launcher could be made for these files:
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quorvane::THelpWindow</name>
    <message>
        <source>Quorvane Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quorvane Help cannot be shown because its help file, %1, is not installed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quorvane Help cannot be shown because its help file, %1, cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Navigation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Forward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 - Quorvane Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Co&amp;ntents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Type the first letters of a word:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Index</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quorvane::TMainFormFm</name>
    <message>
        <source>Open Archive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Archive To</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename Archive To</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to delete file
&quot;%1&quot;?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; already exists. Do you want to replace this file?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The archive file, %1, Cannot be located.  Please select another archive.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to abort the current process?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adding %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Updating %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extracting %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Testing %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deleting %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fixing %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File %1 failed test: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skipping %1, %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file %1 already exists. Do you want to replace this file?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please insert the last disk of the set.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please insert disk #%1 of the set.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid filename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I/O error %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You are about to Add one or more files to the %1 Archive file.  Are you sure you want to do this?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adding selected files.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Added %1 to %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add operation completed.  To test the archive, you must close it first, then select the test option from the file menu.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing was added from the folder %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing was added from the folders %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>: &quot;Recurse Folders into Archive&quot; is off, so a dropped folder adds no files. Turn it on in Options, Configuration..., on the Add Options tab, and drop the folder again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You must Open an existing Archive or Create a new one before adding files.  Do you want to create a new archive file?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You have chosen to Remove the selected file(s) from the %1 Archive file.  Are you sure you want to do this?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deleting selected files.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Removed %1 from %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You are about to Extract the selected file(s) from the %1 Archive file.  The file(s) will be created on your disk drive.  Are you sure you want to do this?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extract To</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extracting selected files.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extracted %1 to %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Updating files.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Updated %1 in %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Updating ZIP date.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test Archive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Testing archive %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tested %1 in %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All files in the archive are OK.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All files tested in the archive are OK.
(Some files were skipped)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fix Archive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The specified Zip file has been fixed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The specified Zip file is too corrupted to be fixed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Reading %n items...</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>New Archive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zip file (*.ZIP *.zip);;All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Zip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create a new ZIP file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Zip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open an existing ZIP file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close Zip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close the open ZIP file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add files to the open ZIP file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extract</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extract files from the open ZIP file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove files from the open ZIP file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View the contents of the selected file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configure Quorvane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abort</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abort the current process</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;New Archive...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create a new Archive file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open Archive...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open an existing Archive file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Close Archive...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close current Archive file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy &amp;Archive...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy the Open Archive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Rename Archive...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename or move the Open Archive </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete Archive...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete the Open Archive file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Browse Archives...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse Comments for Archived Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Archive &amp;Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View Archive information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Test Archive...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test the selected Archive file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Fix Archive...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fix a damaged Archive file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Normal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fix an Archive file with the normal option</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Agressive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fix an Archive file with the Agressive option</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close Quorvane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Add...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add files to current Archive file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Remove...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove selected files from current Archive file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Extract...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extract selected files from current Archive file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;View </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View or Run selected file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Update...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update selected files in the current Archive file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Co&amp;mment...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add a Comment to Archive File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create &amp;Group...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create Windows Program Group &amp; Icons</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Up&amp;date Archive Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update the file date of the current Archive file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select all the files in the Archive file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Deselect All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deselect all the files in the Archive file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display Buttons</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text Labels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort by Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort by Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort by Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort by Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort by Packed Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort by Ratio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort by Path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Configuration...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Multidisk mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allow files to span multiple disks.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save Settings on &amp;Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Quorvane configuration upon exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Settings &amp;Now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save current settings Now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display Contents of Quorvane Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Search for Help On...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search Help for selected topic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;How to Use Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Information on using Windows help </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Quick Start Tutorial...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Displays Quorvane Quick Start Tutorial</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Read Me File...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Additional information on Quorvane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About Quorvane...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Displays Quorvane version and copyright information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Add File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Remove File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Extract File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;View File </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;New Archive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open Archive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Close Archive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select All Files in the Archive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deselect All Files in the Archive</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n entries</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Entries, %1 Bytes, %2 Bytes.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> - Quorvane for Windows 95</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The archive %1 has no entries yet. It is written when the first files are added to it.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quorvane::TPasswordDialog</name>
    <message>
        <source>Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The password was wrong. Try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is encrypted. Password:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Show</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Skip</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quorvane::TQuickFilter</name>
    <message>
        <source>&amp;Filter:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Part of a path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Quick Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show only the entries whose path contains a text</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quorvane::TSkippedFilesDialog</name>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n more warning of this operation:</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n more warnings of this operation:</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quorvane::TTextViewer</name>
    <message>
        <source>The file %1 cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not a text file: shown as a hex dump of its first %1 MB.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not a text file: shown as a hex dump.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>

[Only the first %1 MB of the file are shown.]</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
