<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>FolderChooser</name>
    <message>
        <source>The specified directory does not exist. Create it?</source>
        <translation>Le dossier indiqué n&apos;existe pas. Faut-il le créer&#xa0;?</translation>
    </message>
    <message>
        <source>Could not create the directory %1.</source>
        <translation>Impossible de créer le dossier %1.</translation>
    </message>
</context>
<context>
    <name>HelpTopics</name>
    <message>
        <source>Quorvane Help Contents</source>
        <translation>Sommaire de l&apos;aide de Quorvane</translation>
    </message>
    <message>
        <source>Quick Start Tutorial</source>
        <translation>Didacticiel de prise en main</translation>
    </message>
    <message>
        <source>The Quorvane Window</source>
        <translation>La fenêtre de Quorvane</translation>
    </message>
    <message>
        <source>Working with Archive Files</source>
        <translation>Travailler avec les archives</translation>
    </message>
    <message>
        <source>New Archive</source>
        <translation>Nouvelle archive</translation>
    </message>
    <message>
        <source>Open Archive</source>
        <translation>Ouvrir une archive</translation>
    </message>
    <message>
        <source>Close Archive</source>
        <translation>Fermer l&apos;archive</translation>
    </message>
    <message>
        <source>Copy, Rename and Delete Archive</source>
        <translation>Copier, renommer et supprimer l&apos;archive</translation>
    </message>
    <message>
        <source>Browse Archives</source>
        <translation>Parcourir les archives</translation>
    </message>
    <message>
        <source>Archive Information</source>
        <translation>Informations sur l&apos;archive</translation>
    </message>
    <message>
        <source>Test Archive</source>
        <translation>Tester l&apos;archive</translation>
    </message>
    <message>
        <source>Fix Archive</source>
        <translation>Réparer l&apos;archive</translation>
    </message>
    <message>
        <source>Working with the Files in an Archive</source>
        <translation>Travailler avec les fichiers d&apos;une archive</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>Ajouter des fichiers</translation>
    </message>
    <message>
        <source>Remove Files</source>
        <translation>Retirer des fichiers</translation>
    </message>
    <message>
        <source>Extract Files</source>
        <translation>Extraire des fichiers</translation>
    </message>
    <message>
        <source>View a File</source>
        <translation>Voir un fichier</translation>
    </message>
    <message>
        <source>Update Files</source>
        <translation>Mettre à jour des fichiers</translation>
    </message>
    <message>
        <source>Archive Comment</source>
        <translation>Commentaire de l&apos;archive</translation>
    </message>
    <message>
        <source>Create Group</source>
        <translation>Créer un groupe</translation>
    </message>
    <message>
        <source>Update Archive Date</source>
        <translation>Mettre à jour la date de l&apos;archive</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Tout sélectionner</translation>
    </message>
    <message>
        <source>Deselect All</source>
        <translation>Tout désélectionner</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>Configuration</translation>
    </message>
    <message>
        <source>Options Tab</source>
        <translation>Onglet «&#xa0;Options&#xa0;»</translation>
    </message>
    <message>
        <source>Add Options Tab</source>
        <translation>Onglet «&#xa0;Options d’ajout&#xa0;»</translation>
    </message>
    <message>
        <source>Extract Options Tab</source>
        <translation>Onglet «&#xa0;Options d’extraction&#xa0;»</translation>
    </message>
    <message>
        <source>Password Tab</source>
        <translation>Onglet «&#xa0;Mot de passe&#xa0;»</translation>
    </message>
    <message>
        <source>Other Tab</source>
        <translation>Onglet «&#xa0;Divers&#xa0;»</translation>
    </message>
    <message>
        <source>Multidisk Mode</source>
        <translation>Mode multidisque</translation>
    </message>
    <message>
        <source>Saving Settings</source>
        <translation>Enregistrer les paramètres</translation>
    </message>
    <message>
        <source>Messages</source>
        <translation>Messages</translation>
    </message>
    <message>
        <source>How to Use Help</source>
        <translation>Utilisation de l&apos;aide</translation>
    </message>
    <message>
        <source>The Help Menu</source>
        <translation>Le menu «&#xa0;Aide&#xa0;»</translation>
    </message>
    <message>
        <source>Configuration: Add Options Tab</source>
        <translation>Configuration&#xa0;: onglet «&#xa0;Options d’ajout&#xa0;»</translation>
    </message>
    <message>
        <source>Configuration: Extract Options Tab</source>
        <translation>Configuration&#xa0;: onglet «&#xa0;Options d’extraction&#xa0;»</translation>
    </message>
    <message>
        <source>Configuration: Options Tab</source>
        <translation>Configuration&#xa0;: onglet «&#xa0;Options&#xa0;»</translation>
    </message>
    <message>
        <source>Configuration: Other Tab</source>
        <translation>Configuration&#xa0;: onglet «&#xa0;Divers&#xa0;»</translation>
    </message>
    <message>
        <source>Configuration: Password Tab</source>
        <translation>Configuration&#xa0;: onglet «&#xa0;Mot de passe&#xa0;»</translation>
    </message>
    <message>
        <source>Name Encoding</source>
        <translation>Codage des noms</translation>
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
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
</context>
<context>
    <name>ResultTexts</name>
    <message>
        <source>adding</source>
        <translation>de l&apos;ajout</translation>
    </message>
    <message>
        <source>deleting</source>
        <translation>de la suppression</translation>
    </message>
    <message>
        <source>extracting</source>
        <translation>de l&apos;extraction</translation>
    </message>
    <message>
        <source>updating</source>
        <translation>de la mise à jour</translation>
    </message>
    <message>
        <source>updating zip date</source>
        <translation>de la mise à jour de la date de l&apos;archive</translation>
    </message>
    <message>
        <source>testing</source>
        <translation>du test</translation>
    </message>
    <message>
        <source>fixing</source>
        <translation>de la réparation</translation>
    </message>
    <message>
        <source>reading</source>
        <translation>de la lecture</translation>
    </message>
    <message>
        <source>Some files were skipped while %1.</source>
        <translation>Certains fichiers ont été ignorés lors %1.</translation>
    </message>
    <message>
        <source>Could not find the archive file.</source>
        <translation>Le fichier d&apos;archive est introuvable.</translation>
    </message>
    <message>
        <source>The archive file is corrupted. Try using the Fix option on it.</source>
        <translation>Le fichier d&apos;archive est endommagé. Essayez de le réparer avec «&#xa0;Réparer l’archive&#xa0;».</translation>
    </message>
    <message>
        <source>Ran out of memory while %1.</source>
        <translation>Mémoire insuffisante lors %1.</translation>
    </message>
    <message>
        <source>Disk full while %1.</source>
        <translation>Disque plein lors %1.</translation>
    </message>
    <message>
        <source>Another application is currently performing a similar task. Wait until the other application has completed its operation.</source>
        <translation>Une autre application effectue actuellement une tâche semblable. Attendez qu&apos;elle ait terminé son opération.</translation>
    </message>
    <message>
        <source>The %1 operation was aborted.</source>
        <translation>L&apos;opération a été interrompue lors %1.</translation>
    </message>
    <message>
        <source>Test failed - Errors in the archive.</source>
        <translation>Échec du test – l&apos;archive contient des erreurs.</translation>
    </message>
    <message>
        <source>No files ended up being tested in the archive.</source>
        <translation>Aucun fichier de l&apos;archive n&apos;a finalement été testé.</translation>
    </message>
    <message>
        <source>The compression or the decompression library could not be found.</source>
        <translation>La bibliothèque de compression ou de décompression est introuvable.</translation>
    </message>
    <message>
        <source>Problem with the temporary file.</source>
        <translation>Problème avec le fichier temporaire.</translation>
    </message>
    <message>
        <source>Attempt to remove parent directory.</source>
        <translation>Tentative de suppression du dossier parent.</translation>
    </message>
    <message>
        <source>Names repeated in archive after discarding pathnames.</source>
        <translation>Sans les chemins, des noms apparaissent plusieurs fois dans l&apos;archive.</translation>
    </message>
    <message>
        <source>Could not update the Zip archive date. Archive only contains directories or is empty.</source>
        <translation>Impossible de mettre à jour la date de l&apos;archive ZIP. L&apos;archive ne contient que des dossiers ou elle est vide.</translation>
    </message>
    <message>
        <source>Could not access the Zip file or one of the files to process.</source>
        <translation>Impossible d&apos;accéder au fichier ZIP ou à l&apos;un des fichiers à traiter.</translation>
    </message>
    <message>
        <source>Attempt to work with a multiple-disk Zip archive, but not in multidisk mode.</source>
        <translation>Tentative de travailler sur une archive ZIP sur plusieurs disques hors du mode multidisque.</translation>
    </message>
    <message>
        <source>An error occured while %1 the specified files.</source>
        <translation>Une erreur s&apos;est produite lors %1 des fichiers indiqués.</translation>
    </message>
    <message>
        <source>file not found.</source>
        <translation>fichier introuvable.</translation>
    </message>
    <message>
        <source>unknown compression.</source>
        <translation>méthode de compression inconnue.</translation>
    </message>
    <message>
        <source>CRC does not check out.</source>
        <translation>la somme de contrôle CRC ne correspond pas.</translation>
    </message>
    <message>
        <source>file is already up to date.</source>
        <translation>le fichier est déjà à jour.</translation>
    </message>
    <message>
        <source>unable to open file.</source>
        <translation>impossible d&apos;ouvrir le fichier.</translation>
    </message>
    <message>
        <source>invalid or no password to decrypt file.</source>
        <translation>mot de passe absent ou incorrect pour déchiffrer le fichier.</translation>
    </message>
    <message>
        <source>file&apos;s compressed data is corrupted.</source>
        <translation>les données compressées du fichier sont endommagées.</translation>
    </message>
    <message>
        <source>its name or link leads outside the extraction folder.</source>
        <translation>son nom ou son lien mène hors du dossier d&apos;extraction.</translation>
    </message>
    <message>
        <source>its path has too many folders or is too long.</source>
        <translation>son chemin a trop de dossiers ou est trop long.</translation>
    </message>
    <message>
        <source>its LZMA dictionary is larger than the 256 MiB the engine allows.</source>
        <translation>son dictionnaire LZMA dépasse les 256 Mio autorisés par le programme.</translation>
    </message>
    <message>
        <source>exists, kept</source>
        <translation>existe, conservé</translation>
    </message>
    <message>
        <source>another entry was extracted to the same file; this one is left out.</source>
        <translation>une autre entrée a été extraite dans le même fichier ; celle-ci est omise.</translation>
    </message>
</context>
<context>
    <name>TIniFile</name>
    <message>
        <source>Unable to write to %1</source>
        <translation>Impossible d&apos;écrire dans %1</translation>
    </message>
</context>
<context>
    <name>TOperationAnswers</name>
    <message>
        <source>Do the same for the remaining files</source>
        <translation>Faire de même pour les fichiers restants</translation>
    </message>
</context>
<context>
    <name>TOperationProgress</name>
    <message>
        <source>%1 of %2</source>
        <translation>%1 sur %2</translation>
    </message>
    <message numerus="yes">
        <source>%Ln file</source>
        <translation>
            <numerusform>%Ln fichier</numerusform>
            <numerusform>%Ln fichiers</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln files</source>
        <translation>
            <numerusform>%Ln fichier</numerusform>
            <numerusform>%Ln fichiers</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>quorvane::TBrowseRows</name>
    <message>
        <source>Error #%1</source>
        <translation>Erreur n°%1</translation>
    </message>
    <message>
        <source>
The comment could not be read (%1).</source>
        <translation>
Le commentaire n&apos;a pas pu être lu (%1).</translation>
    </message>
    <message>
        <source>
Comment: %1</source>
        <translation>
Commentaire&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>quorvane::TEditedCopies</name>
    <message>
        <source>The archive &quot;%1&quot; from which &quot;%2&quot; was opened is no longer open.</source>
        <translation>L’archive «&#xa0;%1&#xa0;» dont «&#xa0;%2&#xa0;» a été ouvert n’est plus ouverte.</translation>
    </message>
    <message>
        <source>The archive &quot;%1&quot; was changed by another program after &quot;%2&quot; was opened.</source>
        <translation>L’archive «&#xa0;%1&#xa0;» a été modifiée par un autre programme après l’ouverture de «&#xa0;%2&#xa0;».</translation>
    </message>
    <message>
        <source>The password that opened &quot;%1&quot; is no longer known.</source>
        <translation>Le mot de passe qui a ouvert «&#xa0;%1&#xa0;» n’est plus connu.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; was changed. Update it in the archive?</source>
        <translation>Le fichier «&#xa0;%1&#xa0;» a été modifié. Le mettre à jour dans l’archive&#xa0;?</translation>
    </message>
    <message>
        <source>Updating files.</source>
        <translation>Mise à jour des fichiers.</translation>
    </message>
    <message>
        <source>Save the changed copy elsewhere?</source>
        <translation>Enregistrer la copie modifiée ailleurs&#xa0;?</translation>
    </message>
    <message>
        <source>Save Changed Copy</source>
        <translation>Enregistrer la copie modifiée</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>The copy could not be saved as &quot;%1&quot;.</source>
        <translation>La copie n’a pas pu être enregistrée sous «&#xa0;%1&#xa0;».</translation>
    </message>
</context>
<context>
    <name>quorvane::TEntryListModel</name>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Heure</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Packed</source>
        <translation>Compressé</translation>
    </message>
    <message>
        <source>Ratio</source>
        <translation>Taux</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Chemin</translation>
    </message>
    <message>
        <source>Encrypted (traditional)</source>
        <translation>Chiffré (traditionnel)</translation>
    </message>
    <message>
        <source>Encrypted (AES-128)</source>
        <translation>Chiffré (AES-128)</translation>
    </message>
    <message>
        <source>Encrypted (AES-192)</source>
        <translation>Chiffré (AES-192)</translation>
    </message>
    <message>
        <source>Encrypted (AES-256)</source>
        <translation>Chiffré (AES-256)</translation>
    </message>
</context>
<context>
    <name>quorvane::TFrmAbout</name>
    <message>
        <source>Made by the Quorvane project.</source>
        <translation>Réalisé par le projet Quorvane.</translation>
    </message>
    <message>
        <source>Quorvane is free software under the GNU General Public License, version 3 or later. It comes with no warranty.</source>
        <translation>Quorvane est un logiciel libre sous licence publique générale GNU, version 3 ou ultérieure. Il est fourni sans aucune garantie.</translation>
    </message>
    <message>
        <source>About Quorvane</source>
        <translation>À propos de Quorvane</translation>
    </message>
    <message>
        <source>Quorvane Compression Utility</source>
        <translation>Utilitaire de compression Quorvane</translation>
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
        <translation>Informations sur l&apos;archive</translation>
    </message>
    <message>
        <source>File:</source>
        <translation>Fichier&#xa0;:</translation>
    </message>
    <message>
        <source>File Size:</source>
        <translation>Taille&#xa0;:</translation>
    </message>
    <message>
        <source>Files:</source>
        <translation>Fichiers&#xa0;:</translation>
    </message>
    <message>
        <source>Compression:</source>
        <translation>Compression&#xa0;:</translation>
    </message>
    <message>
        <source>File Date/Time:</source>
        <translation>Date et heure&#xa0;:</translation>
    </message>
    <message>
        <source>Comment:</source>
        <translation>Commentaire&#xa0;:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1&#xa0;: %2</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 octets</translation>
    </message>
    <message>
        <source>%1%</source>
        <translation>%1&#xa0;%</translation>
    </message>
</context>
<context>
    <name>quorvane::TFrmBrowse</name>
    <message>
        <source>Quorvane Archive Browser</source>
        <translation>Navigateur d&apos;archives Quorvane</translation>
    </message>
    <message>
        <source>Select Archive Directory to Browse</source>
        <translation>Choisir le dossier d&apos;archives à parcourir</translation>
    </message>
    <message>
        <source>Open the Selected Archive </source>
        <translation>Ouvrir l&apos;archive sélectionnée </translation>
    </message>
    <message>
        <source>Archive Name</source>
        <translation>Nom de l&apos;archive</translation>
    </message>
    <message>
        <source>Archive Comment</source>
        <translation>Commentaire de l&apos;archive</translation>
    </message>
    <message>
        <source>Select Archive Directory</source>
        <translation>Choisir le dossier d&apos;archives</translation>
    </message>
    <message>
        <source>Archives in %1</source>
        <translation>Archives dans %1</translation>
    </message>
</context>
<context>
    <name>quorvane::TFrmConfiguration</name>
    <message>
        <source>Quorvane Configuration</source>
        <translation>Configuration de Quorvane</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Add Options</source>
        <translation>Options d&apos;ajout</translation>
    </message>
    <message>
        <source>Extract Options</source>
        <translation>Options d&apos;extraction</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Divers</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>&amp;Settings:</source>
        <translation>&amp;Paramètres&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Always on Top</source>
        <translation>&amp;Toujours au premier plan</translation>
    </message>
    <message>
        <source>Use &amp;Temp File during Add and Delete Options</source>
        <translation>Utiliser un fichier te&amp;mporaire pour l&apos;ajout et la suppression</translation>
    </message>
    <message>
        <source>Temp &amp;File Folder:</source>
        <translation>&amp;Dossier des fichiers temporaires&#xa0;:</translation>
    </message>
    <message>
        <source>Confirm &amp;When:</source>
        <translation>Confirmer &amp;quand&#xa0;:</translation>
    </message>
    <message>
        <source>Remove Button Pressed</source>
        <translation>«&#xa0;Retirer&#xa0;» est choisi</translation>
    </message>
    <message>
        <source>Add Button Pressed</source>
        <translation>«&#xa0;Ajouter&#xa0;» est choisi</translation>
    </message>
    <message>
        <source>Extract Button Pressed</source>
        <translation>«&#xa0;Extraire&#xa0;» est choisi</translation>
    </message>
    <message>
        <source>Compression &amp;Level:</source>
        <translation>Niveau de &amp;compression&#xa0;:</translation>
    </message>
    <message>
        <source>0 (Stored)</source>
        <translation>0 (stocké)</translation>
    </message>
    <message>
        <source>8 (Highest)</source>
        <translation>8 (maximal)</translation>
    </message>
    <message>
        <source>Clear Disks on Multiple &amp;Disk Archive</source>
        <translation>&amp;Vider les disques d&apos;une archive multidisque</translation>
    </message>
    <message>
        <source>Include &amp;Hidden Files</source>
        <translation>Inclure les fichiers &amp;cachés</translation>
    </message>
    <message>
        <source>Remove &amp;Files </source>
        <translation>Supprimer les &amp;fichiers </translation>
    </message>
    <message>
        <source>&amp;Store Folder Path in Archive</source>
        <translation>&amp;Stocker le chemin des dossiers dans l&apos;archive</translation>
    </message>
    <message>
        <source>&amp;Recurse Folders into Archive</source>
        <translation>Parcourir les dossiers &amp;récursivement</translation>
    </message>
    <message>
        <source>Store Files with &amp;Extensions:</source>
        <translation>Stocker sans compression les &amp;extensions&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Extract Options:</source>
        <translation>Options d&apos;&amp;extraction&#xa0;:</translation>
    </message>
    <message>
        <source>Never Overwrite</source>
        <translation>Ne jamais écraser</translation>
    </message>
    <message>
        <source>Always Overwrite</source>
        <translation>Toujours écraser</translation>
    </message>
    <message>
        <source>Prompt User</source>
        <translation>Demander</translation>
    </message>
    <message>
        <source>Extract All</source>
        <translation>Tout extraire</translation>
    </message>
    <message>
        <source>Freshen</source>
        <translation>Rafraîchir</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Mettre à jour</translation>
    </message>
    <message>
        <source>Extract Files to &amp;Stored Folder</source>
        <translation>Extraire les fichiers dans leur dossier &amp;stocké</translation>
    </message>
    <message>
        <source>Overwrite Existing File &amp;Method:</source>
        <translation>&amp;Mode d&apos;écrasement des fichiers existants&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Default Extract Folder:</source>
        <translation>Dossier d&apos;extraction par &amp;défaut&#xa0;:</translation>
    </message>
    <message>
        <source>E&amp;xtract Method:</source>
        <translation>Mét&amp;hode d&apos;extraction&#xa0;:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Mot de passe&#xa0;:</translation>
    </message>
    <message>
        <source>Stored &amp;Password for Files:</source>
        <translation>Mot de &amp;passe enregistré pour les fichiers&#xa0;:</translation>
    </message>
    <message>
        <source>No Secret Service is running, so the password will be kept for this run only.</source>
        <translation>Aucun Secret Service n&apos;est en cours d&apos;exécution&#xa0;: le mot de passe ne sera gardé que pour cette session.</translation>
    </message>
    <message>
        <source>&amp;Mouse Double Click Action:</source>
        <translation>Action du double-&amp;clic&#xa0;:</translation>
    </message>
    <message>
        <source>Select Action for Quorvane to Perform when you Double Click on a File in an Archive</source>
        <translation>Choisissez l&apos;action de Quorvane lors d&apos;un double-clic sur un fichier de l&apos;archive</translation>
    </message>
    <message>
        <source>&amp;View the File</source>
        <translation>&amp;Voir le fichier</translation>
    </message>
    <message>
        <source>&amp;Extract the File from the Archive</source>
        <translation>&amp;Extraire le fichier de l&apos;archive</translation>
    </message>
    <message>
        <source>&amp;Remove the File from the Archive</source>
        <translation>&amp;Retirer le fichier de l&apos;archive</translation>
    </message>
    <message>
        <source>Close Archive &amp;Browser after opening an Archive</source>
        <translation>Fermer le &amp;navigateur d&apos;archives après l&apos;ouverture d&apos;une archive</translation>
    </message>
    <message>
        <source>The password will be used to encrypt any new files added to an archive and to unencrypt files in the archive that are password encrypted.  Leave the password blank if you desire no file encryption.  The password can be up to 80 characters.</source>
        <translation>Le mot de passe sert à chiffrer les nouveaux fichiers ajoutés à une archive et à déchiffrer les fichiers de l&apos;archive protégés par un mot de passe. Laissez-le vide si vous ne voulez pas de chiffrement. Il peut compter jusqu&apos;à 80 caractères.</translation>
    </message>
</context>
<context>
    <name>quorvane::TFrmCreateGroup</name>
    <message>
        <source>Create Program Group</source>
        <translation>Créer un groupe de programmes</translation>
    </message>
    <message>
        <source>Extract to Folder:</source>
        <translation>Extraire dans le dossier&#xa0;:</translation>
    </message>
    <message>
        <source>Program Group Name:</source>
        <translation>Nom du groupe de programmes&#xa0;:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Type a name for the program group.</source>
        <translation>Saisissez un nom pour le groupe de programmes.</translation>
    </message>
    <message>
        <source>The program group name cannot hold control characters.</source>
        <translation>Le nom du groupe de programmes ne peut pas contenir de caractères de contrôle.</translation>
    </message>
    <message>
        <source>The program group name is too long.</source>
        <translation>Le nom du groupe de programmes est trop long.</translation>
    </message>
    <message>
        <source>Unable to create group.</source>
        <translation>Impossible de créer le groupe.</translation>
    </message>
    <message>
        <source>%1 (its path is too long for a launcher)</source>
        <translation>%1 (son chemin est trop long pour un lanceur)</translation>
    </message>
    <message>
        <source>%1 (the menu did not take it)</source>
        <translation>%1 (le menu ne l&apos;a pas accepté)</translation>
    </message>
    <message>
        <source>No launcher could be made for these files:
</source>
        <translation>Aucun lanceur n&apos;a pu être créé pour ces fichiers&#xa0;:
</translation>
    </message>
    <message>
        <source>This option will extract all files within this archive to the selected directory.  It will also create a windows program group and add an icon representing each file in the archive.  Select the name of the windows program group to create.</source>
        <translation>Cette fonction extrait tous les fichiers de cette archive dans le dossier choisi. Elle crée aussi dans le menu des applications un groupe de programmes avec un lanceur pour chaque fichier de l&apos;archive. Choisissez le nom du groupe de programmes à créer.</translation>
    </message>
</context>
<context>
    <name>quorvane::THelpWindow</name>
    <message>
        <source>Quorvane Help</source>
        <translation>Aide de Quorvane</translation>
    </message>
    <message>
        <source>Quorvane Help cannot be shown because its help file, %1, is not installed.</source>
        <translation>L&apos;aide de Quorvane ne peut pas être affichée, car son fichier d&apos;aide %1 n&apos;est pas installé.</translation>
    </message>
    <message>
        <source>Quorvane Help cannot be shown because its help file, %1, cannot be read.</source>
        <translation>L&apos;aide de Quorvane ne peut pas être affichée, car son fichier d&apos;aide %1 est illisible.</translation>
    </message>
    <message>
        <source>Navigation</source>
        <translation>Navigation</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Précédent</translation>
    </message>
    <message>
        <source>&amp;Forward</source>
        <translation>Suivan&amp;t</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Sommaire</translation>
    </message>
    <message>
        <source>&amp;Search</source>
        <translation>&amp;Rechercher</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>%1 - Quorvane Help</source>
        <translation>%1 – Aide de Quorvane</translation>
    </message>
    <message>
        <source>Co&amp;ntents</source>
        <translation>So&amp;mmaire</translation>
    </message>
    <message>
        <source>&amp;Type the first letters of a word:</source>
        <translation>Tapez les premières &amp;lettres d&apos;un mot&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Index</source>
        <translation>&amp;Index</translation>
    </message>
</context>
<context>
    <name>quorvane::TMainFormFm</name>
    <message>
        <source>Open Archive</source>
        <translation>Ouvrir une archive</translation>
    </message>
    <message>
        <source>Copy Archive To</source>
        <translation>Copier l&apos;archive vers</translation>
    </message>
    <message>
        <source>Rename Archive To</source>
        <translation>Renommer l&apos;archive en</translation>
    </message>
    <message>
        <source>Are you sure you want to delete file
&quot;%1&quot;?</source>
        <translation>Voulez-vous vraiment supprimer le fichier
«&#xa0;%1&#xa0;»&#xa0;?</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; already exists. Do you want to replace this file?</source>
        <translation>Le fichier «&#xa0;%1&#xa0;» existe déjà. Voulez-vous le remplacer&#xa0;?</translation>
    </message>
    <message>
        <source>The archive file, %1, Cannot be located.  Please select another archive.</source>
        <translation>Le fichier d&apos;archive %1 est introuvable. Veuillez choisir une autre archive.</translation>
    </message>
    <message>
        <source>Are you sure you want to abort the current process?</source>
        <translation>Voulez-vous vraiment interrompre l&apos;opération en cours&#xa0;?</translation>
    </message>
    <message>
        <source>Adding %1.</source>
        <translation>Ajout de %1.</translation>
    </message>
    <message>
        <source>Updating %1.</source>
        <translation>Mise à jour de %1.</translation>
    </message>
    <message>
        <source>Extracting %1.</source>
        <translation>Extraction de %1.</translation>
    </message>
    <message>
        <source>Testing %1.</source>
        <translation>Test de %1.</translation>
    </message>
    <message>
        <source>Deleting %1.</source>
        <translation>Suppression de %1.</translation>
    </message>
    <message>
        <source>Fixing %1.</source>
        <translation>Réparation de %1.</translation>
    </message>
    <message>
        <source>File %1 failed test: %2</source>
        <translation>Le fichier %1 a échoué au test&#xa0;: %2</translation>
    </message>
    <message>
        <source>Skipping %1, %2</source>
        <translation>%1 ignoré, %2</translation>
    </message>
    <message>
        <source>The file %1 already exists. Do you want to replace this file?</source>
        <translation>Le fichier %1 existe déjà. Voulez-vous le remplacer&#xa0;?</translation>
    </message>
    <message>
        <source>Please insert the last disk of the set.</source>
        <translation>Veuillez insérer le dernier disque du jeu.</translation>
    </message>
    <message>
        <source>Please insert disk #%1 of the set.</source>
        <translation>Veuillez insérer le disque n°%1 du jeu.</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>Fichier introuvable</translation>
    </message>
    <message>
        <source>Invalid filename</source>
        <translation>Nom de fichier incorrect</translation>
    </message>
    <message>
        <source>I/O error %1</source>
        <translation>Erreur d&apos;entrée-sortie %1</translation>
    </message>
    <message>
        <source>You are about to Add one or more files to the %1 Archive file.  Are you sure you want to do this?</source>
        <translation>Vous allez ajouter un ou plusieurs fichiers à l&apos;archive %1. Voulez-vous vraiment continuer&#xa0;?</translation>
    </message>
    <message>
        <source>Adding selected files.</source>
        <translation>Ajout des fichiers sélectionnés.</translation>
    </message>
    <message>
        <source>Added %1 to %2.</source>
        <translation>%1 ajouté(s) à %2.</translation>
    </message>
    <message>
        <source>Add operation completed.  To test the archive, you must close it first, then select the test option from the file menu.</source>
        <translation>Ajout terminé. Pour tester l&apos;archive, fermez-la d&apos;abord, puis choisissez «&#xa0;Tester l’archive&#xa0;» dans le menu «&#xa0;Fichier&#xa0;».</translation>
    </message>
    <message>
        <source>Nothing was added from the folder %1</source>
        <translation>Rien n&apos;a été ajouté depuis le dossier %1</translation>
    </message>
    <message>
        <source>Nothing was added from the folders %1</source>
        <translation>Rien n&apos;a été ajouté depuis les dossiers %1</translation>
    </message>
    <message>
        <source>: &quot;Recurse Folders into Archive&quot; is off, so a dropped folder adds no files. Turn it on in Options, Configuration..., on the Add Options tab, and drop the folder again.</source>
        <translation>&#xa0;: «&#xa0;Parcourir les dossiers récursivement&#xa0;» est désactivé, un dossier déposé n&apos;ajoute donc aucun fichier. Activez cette option dans Options, Configuration..., onglet «&#xa0;Options d’ajout&#xa0;», puis déposez à nouveau le dossier.</translation>
    </message>
    <message>
        <source>You must Open an existing Archive or Create a new one before adding files.  Do you want to create a new archive file?</source>
        <translation>Avant d&apos;ajouter des fichiers, vous devez ouvrir une archive existante ou en créer une nouvelle. Voulez-vous créer une nouvelle archive&#xa0;?</translation>
    </message>
    <message>
        <source>You have chosen to Remove the selected file(s) from the %1 Archive file.  Are you sure you want to do this?</source>
        <translation>Vous avez choisi de retirer le ou les fichiers sélectionnés de l&apos;archive %1. Voulez-vous vraiment continuer&#xa0;?</translation>
    </message>
    <message>
        <source>Deleting selected files.</source>
        <translation>Suppression des fichiers sélectionnés.</translation>
    </message>
    <message>
        <source>Removed %1 from %2.</source>
        <translation>%1 retiré(s) de %2.</translation>
    </message>
    <message>
        <source>You are about to Extract the selected file(s) from the %1 Archive file.  The file(s) will be created on your disk drive.  Are you sure you want to do this?</source>
        <translation>Vous allez extraire le ou les fichiers sélectionnés de l&apos;archive %1. Ils seront créés sur votre disque. Voulez-vous vraiment continuer&#xa0;?</translation>
    </message>
    <message>
        <source>Extract To</source>
        <translation>Extraire vers</translation>
    </message>
    <message>
        <source>Extracting selected files.</source>
        <translation>Extraction des fichiers sélectionnés.</translation>
    </message>
    <message>
        <source>Extracted %1 to %2.</source>
        <translation>%1 extrait(s) vers %2.</translation>
    </message>
    <message>
        <source>Updating files.</source>
        <translation>Mise à jour des fichiers.</translation>
    </message>
    <message>
        <source>Updated %1 in %2.</source>
        <translation>%1 mis à jour dans %2.</translation>
    </message>
    <message>
        <source>Updating ZIP date.</source>
        <translation>Mise à jour de la date de l&apos;archive ZIP.</translation>
    </message>
    <message>
        <source>Test Archive</source>
        <translation>Tester l&apos;archive</translation>
    </message>
    <message>
        <source>Testing archive %1</source>
        <translation>Test de l&apos;archive %1</translation>
    </message>
    <message>
        <source>Tested %1 in %2.</source>
        <translation>%1 testé(s) dans %2.</translation>
    </message>
    <message>
        <source>All files in the archive are OK.</source>
        <translation>Tous les fichiers de l&apos;archive sont corrects.</translation>
    </message>
    <message>
        <source>All files tested in the archive are OK.
(Some files were skipped)</source>
        <translation>Tous les fichiers testés de l&apos;archive sont corrects.
(Certains fichiers ont été ignorés)</translation>
    </message>
    <message>
        <source>Fix Archive</source>
        <translation>Réparer l&apos;archive</translation>
    </message>
    <message>
        <source>The specified Zip file has been fixed.</source>
        <translation>Le fichier ZIP indiqué a été réparé.</translation>
    </message>
    <message>
        <source>The specified Zip file is too corrupted to be fixed.</source>
        <translation>Le fichier ZIP indiqué est trop endommagé pour être réparé.</translation>
    </message>
    <message numerus="yes">
        <source>Reading %n items...</source>
        <translation>
            <numerusform>Lecture de %n élément...</numerusform>
            <numerusform>Lecture de %n éléments...</numerusform>
        </translation>
    </message>
    <message>
        <source>New Archive</source>
        <translation>Nouvelle archive</translation>
    </message>
    <message>
        <source>Zip file (*.ZIP *.zip);;All files (*)</source>
        <translation>Fichier ZIP (*.ZIP *.zip);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>Ajouter des fichiers</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>New Zip</source>
        <translation>Nouveau</translation>
    </message>
    <message>
        <source>Create a new ZIP file</source>
        <translation>Créer un nouveau fichier ZIP</translation>
    </message>
    <message>
        <source>Open Zip</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Open an existing ZIP file</source>
        <translation>Ouvrir un fichier ZIP existant</translation>
    </message>
    <message>
        <source>Close Zip</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Close the open ZIP file</source>
        <translation>Fermer le fichier ZIP ouvert</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Add files to the open ZIP file</source>
        <translation>Ajouter des fichiers au fichier ZIP ouvert</translation>
    </message>
    <message>
        <source>Extract</source>
        <translation>Extraire</translation>
    </message>
    <message>
        <source>Extract files from the open ZIP file</source>
        <translation>Extraire des fichiers du fichier ZIP ouvert</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <source>Remove files from the open ZIP file</source>
        <translation>Retirer des fichiers du fichier ZIP ouvert</translation>
    </message>
    <message>
        <source>View File</source>
        <translation>Voir</translation>
    </message>
    <message>
        <source>View the contents of the selected file</source>
        <translation>Voir le contenu du fichier sélectionné</translation>
    </message>
    <message>
        <source>Configure</source>
        <translation>Configurer</translation>
    </message>
    <message>
        <source>Configure Quorvane</source>
        <translation>Configurer Quorvane</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Interrompre</translation>
    </message>
    <message>
        <source>Abort the current process</source>
        <translation>Interrompre l&apos;opération en cours</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;New Archive...</source>
        <translation>&amp;Nouvelle archive...</translation>
    </message>
    <message>
        <source>Create a new Archive file.</source>
        <translation>Créer un nouveau fichier d&apos;archive.</translation>
    </message>
    <message>
        <source>&amp;Open Archive...</source>
        <translation>&amp;Ouvrir une archive...</translation>
    </message>
    <message>
        <source>Open an existing Archive file.</source>
        <translation>Ouvrir un fichier d&apos;archive existant.</translation>
    </message>
    <message>
        <source>&amp;Close Archive...</source>
        <translation>&amp;Fermer l&apos;archive...</translation>
    </message>
    <message>
        <source>Close current Archive file.</source>
        <translation>Fermer le fichier d&apos;archive actuel.</translation>
    </message>
    <message>
        <source>Copy &amp;Archive...</source>
        <translation>&amp;Copier l&apos;archive...</translation>
    </message>
    <message>
        <source>Copy the Open Archive</source>
        <translation>Copier l&apos;archive ouverte</translation>
    </message>
    <message>
        <source>&amp;Rename Archive...</source>
        <translation>&amp;Renommer l&apos;archive...</translation>
    </message>
    <message>
        <source>Rename or move the Open Archive </source>
        <translation>Renommer ou déplacer l&apos;archive ouverte </translation>
    </message>
    <message>
        <source>&amp;Delete Archive...</source>
        <translation>&amp;Supprimer l&apos;archive...</translation>
    </message>
    <message>
        <source>Delete the Open Archive file</source>
        <translation>Supprimer le fichier d&apos;archive ouvert</translation>
    </message>
    <message>
        <source>&amp;Browse Archives...</source>
        <translation>&amp;Parcourir les archives...</translation>
    </message>
    <message>
        <source>Browse Comments for Archived Files</source>
        <translation>Parcourir les commentaires des archives</translation>
    </message>
    <message>
        <source>Archive &amp;Information</source>
        <translation>&amp;Informations sur l&apos;archive</translation>
    </message>
    <message>
        <source>View Archive information</source>
        <translation>Voir les informations sur l&apos;archive</translation>
    </message>
    <message>
        <source>&amp;Test Archive...</source>
        <translation>&amp;Tester l&apos;archive...</translation>
    </message>
    <message>
        <source>Test the selected Archive file</source>
        <translation>Tester le fichier d&apos;archive choisi</translation>
    </message>
    <message>
        <source>&amp;Fix Archive...</source>
        <translation>Répar&amp;er l&apos;archive...</translation>
    </message>
    <message>
        <source>Fix a damaged Archive file</source>
        <translation>Réparer un fichier d&apos;archive endommagé</translation>
    </message>
    <message>
        <source>&amp;Normal</source>
        <translation>&amp;Normale</translation>
    </message>
    <message>
        <source>Fix an Archive file with the normal option</source>
        <translation>Réparer un fichier d&apos;archive de façon normale</translation>
    </message>
    <message>
        <source>&amp;Agressive</source>
        <translation>&amp;Agressive</translation>
    </message>
    <message>
        <source>Fix an Archive file with the Agressive option</source>
        <translation>Réparer un fichier d&apos;archive de façon agressive</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>Close Quorvane</source>
        <translation>Quitter Quorvane</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Édition</translation>
    </message>
    <message>
        <source>&amp;Add...</source>
        <translation>&amp;Ajouter...</translation>
    </message>
    <message>
        <source>Add files to current Archive file.</source>
        <translation>Ajouter des fichiers au fichier d&apos;archive actuel.</translation>
    </message>
    <message>
        <source>&amp;Remove...</source>
        <translation>&amp;Retirer...</translation>
    </message>
    <message>
        <source>Remove selected files from current Archive file.</source>
        <translation>Retirer les fichiers sélectionnés du fichier d&apos;archive actuel.</translation>
    </message>
    <message>
        <source>&amp;Extract...</source>
        <translation>&amp;Extraire...</translation>
    </message>
    <message>
        <source>Extract selected files from current Archive file.</source>
        <translation>Extraire les fichiers sélectionnés du fichier d&apos;archive actuel.</translation>
    </message>
    <message>
        <source>&amp;View </source>
        <translation>&amp;Voir </translation>
    </message>
    <message>
        <source>View or Run selected file</source>
        <translation>Voir ou exécuter le fichier sélectionné</translation>
    </message>
    <message>
        <source>&amp;Update...</source>
        <translation>Mettre à &amp;jour...</translation>
    </message>
    <message>
        <source>Update selected files in the current Archive file.</source>
        <translation>Mettre à jour les fichiers sélectionnés dans le fichier d&apos;archive actuel.</translation>
    </message>
    <message>
        <source>Add Co&amp;mment...</source>
        <translation>Ajouter un co&amp;mmentaire...</translation>
    </message>
    <message>
        <source>Add a Comment to Archive File</source>
        <translation>Ajouter un commentaire au fichier d&apos;archive</translation>
    </message>
    <message>
        <source>Create &amp;Group...</source>
        <translation>Créer un &amp;groupe...</translation>
    </message>
    <message>
        <source>Create Windows Program Group &amp; Icons</source>
        <translation>Créer un groupe de programmes et ses lanceurs dans le menu des applications</translation>
    </message>
    <message>
        <source>Up&amp;date Archive Date</source>
        <translation>Mettre à jour la &amp;date de l&apos;archive</translation>
    </message>
    <message>
        <source>Update the file date of the current Archive file.</source>
        <translation>Mettre à jour la date du fichier d&apos;archive actuel.</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>&amp;Tout sélectionner</translation>
    </message>
    <message>
        <source>Select all the files in the Archive file.</source>
        <translation>Sélectionner tous les fichiers du fichier d&apos;archive.</translation>
    </message>
    <message>
        <source>&amp;Deselect All</source>
        <translation>Tout dé&amp;sélectionner</translation>
    </message>
    <message>
        <source>Deselect all the files in the Archive file</source>
        <translation>Désélectionner tous les fichiers du fichier d&apos;archive</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>Affic&amp;hage</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Barre d&apos;outils</translation>
    </message>
    <message>
        <source>Display Buttons</source>
        <translation>Afficher les boutons</translation>
    </message>
    <message>
        <source>Text Labels</source>
        <translation>Libellés</translation>
    </message>
    <message>
        <source>Status bar</source>
        <translation>Barre d&apos;état</translation>
    </message>
    <message>
        <source>Sort by Name</source>
        <translation>Trier par nom</translation>
    </message>
    <message>
        <source>Sort by Date</source>
        <translation>Trier par date</translation>
    </message>
    <message>
        <source>Sort by Time</source>
        <translation>Trier par heure</translation>
    </message>
    <message>
        <source>Sort by Size</source>
        <translation>Trier par taille</translation>
    </message>
    <message>
        <source>Sort by Packed Size</source>
        <translation>Trier par taille compressée</translation>
    </message>
    <message>
        <source>Sort by Ratio</source>
        <translation>Trier par taux</translation>
    </message>
    <message>
        <source>Sort by Path</source>
        <translation>Trier par chemin</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>&amp;Configuration...</source>
        <translation>&amp;Configuration...</translation>
    </message>
    <message>
        <source>&amp;Multidisk mode</source>
        <translation>Mode multi&amp;disque</translation>
    </message>
    <message>
        <source>Allow files to span multiple disks.</source>
        <translation>Permettre aux fichiers de s&apos;étendre sur plusieurs disques.</translation>
    </message>
    <message>
        <source>&amp;Save Settings on &amp;Exit</source>
        <translation>&amp;Enregistrer les paramètres en quittant</translation>
    </message>
    <message>
        <source>Save Quorvane configuration upon exit</source>
        <translation>Enregistrer la configuration de Quorvane en quittant</translation>
    </message>
    <message>
        <source>Save Settings &amp;Now</source>
        <translation>Enregistrer les paramètres &amp;maintenant</translation>
    </message>
    <message>
        <source>Save current settings Now</source>
        <translation>Enregistrer maintenant les paramètres actuels</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Sommaire</translation>
    </message>
    <message>
        <source>Display Contents of Quorvane Help</source>
        <translation>Afficher le sommaire de l&apos;aide de Quorvane</translation>
    </message>
    <message>
        <source>&amp;Search for Help On...</source>
        <translation>&amp;Rechercher dans l&apos;aide...</translation>
    </message>
    <message>
        <source>Search Help for selected topic</source>
        <translation>Rechercher un sujet dans l&apos;aide</translation>
    </message>
    <message>
        <source>&amp;How to Use Help</source>
        <translation>&amp;Utilisation de l&apos;aide</translation>
    </message>
    <message>
        <source>Information on using Windows help </source>
        <translation>Informations sur l&apos;utilisation de l&apos;aide </translation>
    </message>
    <message>
        <source>&amp;Quick Start Tutorial...</source>
        <translation>Didacticiel de &amp;prise en main...</translation>
    </message>
    <message>
        <source>Displays Quorvane Quick Start Tutorial</source>
        <translation>Affiche le didacticiel de prise en main de Quorvane</translation>
    </message>
    <message>
        <source>&amp;Read Me File...</source>
        <translation>&amp;Fichier Lisez-moi...</translation>
    </message>
    <message>
        <source>Additional information on Quorvane</source>
        <translation>Informations complémentaires sur Quorvane</translation>
    </message>
    <message>
        <source>&amp;About Quorvane...</source>
        <translation>À pr&amp;opos de Quorvane...</translation>
    </message>
    <message>
        <source>Displays Quorvane version and copyright information</source>
        <translation>Affiche la version et les droits d&apos;auteur de Quorvane</translation>
    </message>
    <message>
        <source>&amp;Add File</source>
        <translation>&amp;Ajouter un fichier</translation>
    </message>
    <message>
        <source>&amp;Remove File</source>
        <translation>&amp;Retirer le fichier</translation>
    </message>
    <message>
        <source>&amp;Extract File</source>
        <translation>&amp;Extraire le fichier</translation>
    </message>
    <message>
        <source>&amp;View File </source>
        <translation>&amp;Voir le fichier </translation>
    </message>
    <message>
        <source>&amp;New Archive</source>
        <translation>&amp;Nouvelle archive</translation>
    </message>
    <message>
        <source>&amp;Open Archive</source>
        <translation>&amp;Ouvrir une archive</translation>
    </message>
    <message>
        <source>&amp;Close Archive</source>
        <translation>&amp;Fermer l&apos;archive</translation>
    </message>
    <message>
        <source>Select All Files in the Archive</source>
        <translation>Sélectionner tous les fichiers de l&apos;archive</translation>
    </message>
    <message>
        <source>Deselect All Files in the Archive</source>
        <translation>Désélectionner tous les fichiers de l&apos;archive</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n entries</source>
        <translation>
            <numerusform>%1 sur %n entrée</numerusform>
            <numerusform>%1 sur %n entrées</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Entries, %1 Bytes, %2 Bytes.</source>
        <translation>
            <numerusform>%n entrée, %1 octets, %2 octets.</numerusform>
            <numerusform>%n entrées, %1 octets, %2 octets.</numerusform>
        </translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Sans titre</translation>
    </message>
    <message>
        <source> - Quorvane for Windows 95</source>
        <translation> – Quorvane pour Windows 95</translation>
    </message>
    <message>
        <source>The archive %1 has no entries yet. It is written when the first files are added to it.</source>
        <translation>L&apos;archive %1 n&apos;a pas encore d&apos;entrées. Elle sera écrite lors de l&apos;ajout des premiers fichiers.</translation>
    </message>
</context>
<context>
    <name>quorvane::TNameEncodingMenu</name>
    <message>
        <source>Name &amp;Encoding</source>
        <translation>&amp;Codage des noms</translation>
    </message>
    <message>
        <source>Choose the code page of names stored without the UTF-8 mark</source>
        <translation>Choisir la page de codes des noms enregistrés sans la marque UTF-8</translation>
    </message>
    <message>
        <source>&amp;Automatic</source>
        <translation>&amp;Automatique</translation>
    </message>
    <message>
        <source>Read the names in the code page guessed from them</source>
        <translation>Lire les noms dans la page de codes devinée d’après eux</translation>
    </message>
    <message>
        <source>Read the names in %1</source>
        <translation>Lire les noms en %1</translation>
    </message>
    <message>
        <source>&amp;Automatic (%1)</source>
        <translation>&amp;Automatique (%1)</translation>
    </message>
</context>
<context>
    <name>quorvane::TPasswordDialog</name>
    <message>
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>The password was wrong. Try again.</source>
        <translation>Le mot de passe était incorrect. Réessayez.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is encrypted. Password:</source>
        <translation>Le fichier «&#xa0;%1&#xa0;» est chiffré. Mot de passe&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Show</source>
        <translation>&amp;Afficher</translation>
    </message>
    <message>
        <source>&amp;Skip</source>
        <translation>&amp;Ignorer</translation>
    </message>
</context>
<context>
    <name>quorvane::TQuickFilter</name>
    <message>
        <source>&amp;Filter:</source>
        <translation>&amp;Filtre&#xa0;:</translation>
    </message>
    <message>
        <source>Part of a path</source>
        <translation>Partie d&apos;un chemin</translation>
    </message>
    <message>
        <source>&amp;Quick Filter</source>
        <translation>&amp;Filtre rapide</translation>
    </message>
    <message>
        <source>Show only the entries whose path contains a text</source>
        <translation>N&apos;afficher que les entrées dont le chemin contient un texte</translation>
    </message>
</context>
<context>
    <name>quorvane::TSkippedFilesDialog</name>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
    <message numerus="yes">
        <source>%n more warning of this operation:</source>
        <translation>
            <numerusform>%n autre avertissement de cette opération&#xa0;:</numerusform>
            <numerusform>%n autres avertissements de cette opération&#xa0;:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n more warnings of this operation:</source>
        <translation>
            <numerusform>%n autre avertissement de cette opération&#xa0;:</numerusform>
            <numerusform>%n autres avertissements de cette opération&#xa0;:</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copier</translation>
    </message>
</context>
<context>
    <name>quorvane::TTextViewer</name>
    <message>
        <source>The file %1 cannot be read.</source>
        <translation>Le fichier %1 est illisible.</translation>
    </message>
    <message>
        <source>Not a text file: shown as a hex dump of its first %1 MB.</source>
        <translation>Ce n&apos;est pas un fichier texte&#xa0;: ses %1 premiers Mo sont affichés en hexadécimal.</translation>
    </message>
    <message>
        <source>Not a text file: shown as a hex dump.</source>
        <translation>Ce n&apos;est pas un fichier texte&#xa0;: il est affiché en hexadécimal.</translation>
    </message>
    <message>
        <source>

[Only the first %1 MB of the file are shown.]</source>
        <translation>

[Seuls les %1 premiers Mo du fichier sont affichés.]</translation>
    </message>
</context>
</TS>
