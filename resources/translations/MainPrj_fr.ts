<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>ChangePasswordDialog</name>
    <message>
        <source>Password Dialog</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>Caps Lock: OFF</source>
        <translation>Verr. Maj&#xa0;: DÉSACTIVÉ</translation>
    </message>
</context>
<context>
    <name>DeviceLaunch</name>
    <message>
        <source>Opening %1</source>
        <translation>Ouverture de %1</translation>
    </message>
</context>
<context>
    <name>EncryptedFileSystemNode</name>
    <message>
        <source>Directory</source>
        <translation>Dossier</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Fichier</translation>
    </message>
</context>
<context>
    <name>EulaWidget</name>
    <message>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
    <message>
        <source>&amp;Open EULA in default Web browser</source>
        <translation>&amp;Ouvrir le contrat de licence dans le navigateur Web par défaut</translation>
    </message>
    <message>
        <source>Failed to open EULA</source>
        <translation>Impossible d&apos;ouvrir le contrat de licence</translation>
    </message>
</context>
<context>
    <name>FunctionKeysButtonBox</name>
    <message>
        <source>Function Keys Button Box</source>
        <translation>Barre des touches de fonction</translation>
    </message>
    <message>
        <source>Open User Manual.</source>
        <translation>Ouvrir le manuel d&apos;utilisation.</translation>
    </message>
    <message>
        <source>F&amp;1 Help</source>
        <translation>F&amp;1 Aide</translation>
    </message>
    <message>
        <source>Copy file from one panel to the other.</source>
        <translation>Copier le fichier d&apos;un panneau vers l&apos;autre.</translation>
    </message>
    <message>
        <source>F&amp;5 Copy</source>
        <translation>F&amp;5 Copier</translation>
    </message>
    <message>
        <source>Move file from one panel to the other.</source>
        <translation>Déplacer le fichier d&apos;un panneau vers l&apos;autre.</translation>
    </message>
    <message>
        <source>F&amp;6 Move</source>
        <translation>F&amp;6 Déplacer</translation>
    </message>
    <message>
        <source>Create directory in current panel.</source>
        <translation>Créer un dossier dans le panneau actif.</translation>
    </message>
    <message>
        <source>F&amp;7 Mk Dir</source>
        <translation>F&amp;7 Nouv. dossier</translation>
    </message>
    <message>
        <source>Delete selected.</source>
        <translation>Supprimer la sélection.</translation>
    </message>
    <message>
        <source>F&amp;8 Delete</source>
        <translation>F&amp;8 Supprimer</translation>
    </message>
    <message>
        <source>Rename file/directory</source>
        <translation>Renommer le fichier ou le dossier</translation>
    </message>
    <message>
        <source>F&amp;9 Rename</source>
        <translation>F&amp;9 Renommer</translation>
    </message>
    <message>
        <source>Quit application.</source>
        <translation>Quitter l&apos;application.</translation>
    </message>
    <message>
        <source>F1&amp;0 Quit</source>
        <translation>F1&amp;0 Quitter</translation>
    </message>
</context>
<context>
    <name>LoginDialog</name>
    <message>
        <source>Login</source>
        <translation>Connexion</translation>
    </message>
    <message>
        <source>Caps Lock:</source>
        <translation>Verr. Maj&#xa0;:</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>DÉSACTIVÉ</translation>
    </message>
</context>
<context>
    <name>MainPrj</name>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Failed to initiate USB device.</source>
        <translation>Impossible d&apos;initialiser le périphérique USB.</translation>
    </message>
    <message>
        <source>Running integrity tests...</source>
        <translation>Tests d&apos;intégrité en cours...</translation>
    </message>
    <message>
        <source>Integrity tests succeeded</source>
        <translation>Tests d&apos;intégrité réussis</translation>
    </message>
    <message>
        <source>Deleting ...</source>
        <translation>Suppression en cours...</translation>
    </message>
    <message>
        <source>Scanning for opened files that were modified</source>
        <translation>Recherche des fichiers ouverts qui ont été modifiés</translation>
    </message>
    <message>
        <source>Error occurred while scanning for launched files</source>
        <translation>Une erreur s&apos;est produite lors de la recherche des fichiers ouverts</translation>
    </message>
    <message>
        <source>Attention!</source>
        <translation>Attention&#xa0;!</translation>
    </message>
    <message>
        <source>Please close the Vaultora application before unplugging your device!
Otherwise you risk data loss or corruption.</source>
        <translation>Veuillez fermer l&apos;application Vaultora avant de débrancher votre périphérique&#xa0;!
Sinon, vous risquez de perdre ou d&apos;endommager des données.</translation>
    </message>
    <message>
        <source>License Agreement</source>
        <translation>Contrat de licence</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Accepter</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>Refuser</translation>
    </message>
    <message>
        <source>Please read the following important information before continuing.</source>
        <translation>Veuillez lire les informations importantes suivantes avant de continuer.</translation>
    </message>
    <message>
        <source>You must accept the terms of this agreement before continuing running.</source>
        <translation>Vous devez accepter les termes de ce contrat pour continuer.</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Connexion</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Mot de passe&#xa0;:</translation>
    </message>
    <message>
        <source>Forgot your password? You can reset the device to factory default. All data from the device will be lost.</source>
        <translation>Mot de passe oublié&#xa0;? Vous pouvez rétablir les paramètres d&apos;usine du périphérique. Toutes les données du périphérique seront perdues.</translation>
    </message>
    <message>
        <source>&amp;Login</source>
        <translation>&amp;Connexion</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>&amp;Reset to factory default</source>
        <translation>&amp;Rétablir les paramètres d&apos;usine</translation>
    </message>
    <message>
        <source>&lt;a href=dummy_url&gt;%1&lt;/a&gt;</source>
        <translation>&lt;a href=dummy_url&gt;%1&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Password Reminder</source>
        <translation>Indice du mot de passe</translation>
    </message>
    <message>
        <source>The allotted number of password retries has been exceeded!
Your data and password have all been deleted.</source>
        <translation>Le nombre maximal de tentatives de saisie du mot de passe a été dépassé&#xa0;!
Vos données et votre mot de passe ont tous été supprimés.</translation>
    </message>
    <message>
        <source>Failed to erase security info. Please restart and try again.</source>
        <translation>Impossible d&apos;effacer les informations de sécurité. Veuillez redémarrer et réessayer.</translation>
    </message>
    <message>
        <source>The password is too short.
The password must have at least %d characters.</source>
        <translation>Le mot de passe est trop court.
Le mot de passe doit comporter au moins %d caractères.</translation>
    </message>
    <message>
        <source>Your password is incorrect.
Passwords are case sensitive, please make sure Caps Lock is off and try again.</source>
        <translation>Votre mot de passe est incorrect.
Les mots de passe respectent la casse&#xa0;; vérifiez que la touche Verr. Maj est désactivée et réessayez.</translation>
    </message>
    <message>
        <source>Beware! You have almost exceeded the allotted number of password retries.
One more incorrect retry and all of your data will be wiped!</source>
        <translation>Attention&#xa0;! Vous avez presque atteint le nombre maximal de tentatives de saisie du mot de passe.
Encore une tentative incorrecte et toutes vos données seront effacées&#xa0;!</translation>
    </message>
    <message>
        <source>All data and password information will be permanently erased!
Are you sure you want to reset the device to factory default?</source>
        <translation>Toutes les données et les informations de mot de passe seront définitivement effacées&#xa0;!
Voulez-vous vraiment rétablir les paramètres d&apos;usine du périphérique&#xa0;?</translation>
    </message>
    <message>
        <source>Data was successfully erased. Vaultora application will now close itself.
Please run Vaultora again to reconfigure the device.</source>
        <translation>Les données ont été effacées. L&apos;application Vaultora va maintenant se fermer.
Veuillez relancer Vaultora pour reconfigurer le périphérique.</translation>
    </message>
    <message>
        <source>Your security parameters are successfully configured!</source>
        <translation>Vos paramètres de sécurité ont été configurés&#xa0;!</translation>
    </message>
    <message>
        <source>To complete the Setup Wizard and begin using Vaultora, please press the &lt;Finish&gt; button below.




Thank You,
Kestrane Team</source>
        <translation>Pour terminer l&apos;Assistant de configuration et commencer à utiliser Vaultora, cliquez sur le bouton &lt;Terminer&gt; ci-dessous.




Merci,
L&apos;équipe Kestrane</translation>
    </message>
    <message>
        <source>Welcome to Vaultora!</source>
        <translation>Bienvenue dans Vaultora&#xa0;!</translation>
    </message>
    <message>
        <source>To configure your device, please follow the menus and directions.
You will be required to set a password.


Please push &lt;Next&gt; to continue.</source>
        <translation>Pour configurer votre périphérique, suivez les menus et les instructions.
Vous devrez définir un mot de passe.


Cliquez sur &lt;Suivant&gt; pour continuer.</translation>
    </message>
    <message>
        <source>Protecting your sensitive data in transit</source>
        <translation>Protection de vos données sensibles en déplacement</translation>
    </message>
    <message>
        <source>Military strength
256 bit AES encryption</source>
        <translation>Niveau militaire
Chiffrement AES 256 bits</translation>
    </message>
    <message>
        <source>Set Password</source>
        <translation>Définir le mot de passe</translation>
    </message>
    <message>
        <source>Confirm Password:</source>
        <translation>Confirmer le mot de passe&#xa0;:</translation>
    </message>
    <message>
        <source>Password Reminder:</source>
        <translation>Indice du mot de passe&#xa0;:</translation>
    </message>
    <message>
        <source>Password Info</source>
        <translation>Informations sur le mot de passe</translation>
    </message>
    <message>
        <source>The password is too long.
The password must have at most %d characters.</source>
        <translation>Le mot de passe est trop long.
Le mot de passe doit comporter au plus %d caractères.</translation>
    </message>
    <message>
        <source>Please enter a new password.
The password must have at least %d characters.
It is recommended that you incorporate letters, numbers and symbols for maximum security.</source>
        <translation>Veuillez saisir un nouveau mot de passe.
Le mot de passe doit comporter au moins %d caractères.
Pour une sécurité maximale, il est recommandé d&apos;utiliser des lettres, des chiffres et des symboles.</translation>
    </message>
    <message>
        <source>Confirmation Password is empty.
Please reenter your password to confirm.</source>
        <translation>La confirmation du mot de passe est vide.
Veuillez saisir à nouveau votre mot de passe pour le confirmer.</translation>
    </message>
    <message>
        <source>Please click &lt;Next&gt; to continue</source>
        <translation>Cliquez sur &lt;Suivant&gt; pour continuer</translation>
    </message>
    <message>
        <source>Confirmation Password does not match. Please retype it.</source>
        <translation>La confirmation du mot de passe ne correspond pas. Veuillez la saisir à nouveau.</translation>
    </message>
    <message>
        <source> - Setup Wizard</source>
        <translation> - Assistant de configuration</translation>
    </message>
    <message>
        <source>The Setup Wizard was not completed. Your device is not yet configured.
Please try again by running the Vaultora application or re-plugging your device.</source>
        <translation>L&apos;Assistant de configuration n&apos;a pas été terminé. Votre périphérique n&apos;est pas encore configuré.
Veuillez réessayer en lançant l&apos;application Vaultora ou en rebranchant votre périphérique.</translation>
    </message>
    <message>
        <source>File already exists.</source>
        <translation>Le fichier existe déjà.</translation>
    </message>
    <message>
        <source>There is not enough space to continue the operation.</source>
        <translation>L&apos;espace disponible est insuffisant pour poursuivre l&apos;opération.</translation>
    </message>
    <message>
        <source>Encrypted file system on the device has been tampered with.</source>
        <translation>Le système de fichiers chiffré du périphérique a été altéré.</translation>
    </message>
    <message>
        <source>Failed to write to file stream.</source>
        <translation>Impossible d&apos;écrire dans le flux de fichier.</translation>
    </message>
    <message>
        <source>Failed to read from file stream.</source>
        <translation>Impossible de lire le flux de fichier.</translation>
    </message>
    <message>
        <source>Failed to write into secure stream.</source>
        <translation>Impossible d&apos;écrire dans le flux sécurisé.</translation>
    </message>
    <message>
        <source>Failed to read from secure stream.</source>
        <translation>Impossible de lire le flux sécurisé.</translation>
    </message>
    <message>
        <source>Invalid name for a file or directory.</source>
        <translation>Nom de fichier ou de dossier non valide.</translation>
    </message>
    <message>
        <source>Parameter is out of range</source>
        <translation>Paramètre hors limites</translation>
    </message>
    <message>
        <source>Property bag not yet initialized</source>
        <translation>Conteneur de propriétés pas encore initialisé</translation>
    </message>
    <message>
        <source>Property not set</source>
        <translation>Propriété non définie</translation>
    </message>
    <message>
        <source>Encrypted file was opened as read-only.</source>
        <translation>Le fichier chiffré a été ouvert en lecture seule.</translation>
    </message>
    <message>
        <source>Failed to read an application property.</source>
        <translation>Impossible de lire une propriété de l&apos;application.</translation>
    </message>
    <message>
        <source>Failed to write an application property.</source>
        <translation>Impossible d&apos;écrire une propriété de l&apos;application.</translation>
    </message>
    <message>
        <source>Password is empty or does not match</source>
        <translation>Le mot de passe est vide ou ne correspond pas</translation>
    </message>
    <message>
        <source>Buffer size must be multiple of block size.</source>
        <translation>La taille du tampon doit être un multiple de la taille de bloc.</translation>
    </message>
    <message>
        <source>Failed to initialize crypt api.</source>
        <translation>Impossible d&apos;initialiser l&apos;API de chiffrement.</translation>
    </message>
    <message>
        <source>Encryption algorithm is not the same as decryption algorithm.</source>
        <translation>L&apos;algorithme de chiffrement diffère de l&apos;algorithme de déchiffrement.</translation>
    </message>
    <message>
        <source>Buffer too small</source>
        <translation>Tampon trop petit</translation>
    </message>
    <message>
        <source>Encryption is not initialized</source>
        <translation>Le chiffrement n&apos;est pas initialisé</translation>
    </message>
    <message>
        <source>Decryption is not initialized</source>
        <translation>Le déchiffrement n&apos;est pas initialisé</translation>
    </message>
    <message>
        <source>Input data is not authentic</source>
        <translation>Les données d&apos;entrée ne sont pas authentiques</translation>
    </message>
    <message>
        <source>Password is too short</source>
        <translation>Le mot de passe est trop court</translation>
    </message>
    <message>
        <source>Password is too long</source>
        <translation>Le mot de passe est trop long</translation>
    </message>
    <message>
        <source>Encryption initialization failed.</source>
        <translation>Échec de l&apos;initialisation du chiffrement.</translation>
    </message>
    <message>
        <source>Failed to save encryption parameters.</source>
        <translation>Impossible d&apos;enregistrer les paramètres de chiffrement.</translation>
    </message>
    <message>
        <source>Invalid encrypted file header.</source>
        <translation>En-tête de fichier chiffré non valide.</translation>
    </message>
    <message>
        <source>Failed to read file.</source>
        <translation>Impossible de lire le fichier.</translation>
    </message>
    <message>
        <source>Stream is not initialized</source>
        <translation>Le flux n&apos;est pas initialisé</translation>
    </message>
    <message>
        <source>Failed to read from stream</source>
        <translation>Impossible de lire le flux</translation>
    </message>
    <message>
        <source>Undocumented error 0x%08X occurred.</source>
        <translation>Une erreur non documentée 0x%08X s&apos;est produite.</translation>
    </message>
    <message>
        <source>Unspecified error occured.</source>
        <translation>Une erreur non spécifiée s&apos;est produite.</translation>
    </message>
    <message>
        <source>Initializing Wizard...</source>
        <translation>Initialisation de l&apos;assistant...</translation>
    </message>
    <message>
        <source>New directory</source>
        <translation>Nouveau dossier</translation>
    </message>
    <message>
        <source>Change Password</source>
        <translation>Changer le mot de passe</translation>
    </message>
    <message>
        <source>Old Password:</source>
        <translation>Ancien mot de passe&#xa0;:</translation>
    </message>
    <message>
        <source>New Password:</source>
        <translation>Nouveau mot de passe&#xa0;:</translation>
    </message>
    <message>
        <source>Confirm New Password:</source>
        <translation>Confirmer le nouveau mot de passe&#xa0;:</translation>
    </message>
    <message>
        <source>New Password Reminder:</source>
        <translation>Nouvel indice du mot de passe&#xa0;:</translation>
    </message>
    <message>
        <source>Please enter your old password.</source>
        <translation>Veuillez saisir votre ancien mot de passe.</translation>
    </message>
    <message>
        <source>Your old password is too long.
The password must have at most %d characters.</source>
        <translation>Votre ancien mot de passe est trop long.
Le mot de passe doit comporter au plus %d caractères.</translation>
    </message>
    <message>
        <source>Ready to proceed! Click &lt;OK&gt; when ready.</source>
        <translation>Tout est prêt&#xa0;! Cliquez sur &lt;OK&gt; pour continuer.</translation>
    </message>
    <message>
        <source>Old password is incorrect.
Passwords are case sensitive, please make sure Caps Lock is off and try again.</source>
        <translation>L&apos;ancien mot de passe est incorrect.
Les mots de passe respectent la casse&#xa0;; vérifiez que la touche Verr. Maj est désactivée et réessayez.</translation>
    </message>
    <message>
        <source>Password successfully changed.</source>
        <translation>Le mot de passe a été changé.</translation>
    </message>
    <message>
        <source>Decrypting...</source>
        <translation>Déchiffrement...</translation>
    </message>
    <message>
        <source>File &apos;%s&apos; already exists.
Do you want to overwrite it?</source>
        <translation>Le fichier «&#xa0;%s&#xa0;» existe déjà.
Voulez-vous le remplacer&#xa0;?</translation>
    </message>
    <message>
        <source>Directory &apos;%s&apos; already exists.
Continuing will overwrite existing files.
Do you want to continue?</source>
        <translation>Le dossier «&#xa0;%s&#xa0;» existe déjà.
Si vous continuez, les fichiers existants seront remplacés.
Voulez-vous continuer&#xa0;?</translation>
    </message>
    <message>
        <source>Copying and Encrypting...</source>
        <translation>Copie et chiffrement...</translation>
    </message>
    <message>
        <source>Your Device is full. Please delete some files to free up space.</source>
        <translation>Votre périphérique est plein. Veuillez supprimer des fichiers pour libérer de l&apos;espace.</translation>
    </message>
    <message>
        <source>File &apos;%s&apos; already exists.
Continuing will overwrite the existing file.
Do you want to continue?</source>
        <translation>Le fichier «&#xa0;%s&#xa0;» existe déjà.
Si vous continuez, le fichier existant sera remplacé.
Voulez-vous continuer&#xa0;?</translation>
    </message>
    <message>
        <source>Canceling...</source>
        <translation>Annulation...</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>You are about to delete %d files or folders.
Do you want to continue?</source>
        <translation>Vous allez supprimer %d fichiers ou dossiers.
Voulez-vous continuer&#xa0;?</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>É&amp;dition</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Affichage</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;ide</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>&amp;Langue</translation>
    </message>
    <message>
        <source>Quit the application; prompts to save documents
Exit</source>
        <translation>Quitter l&apos;application&#xa0;; invite à enregistrer les documents
Quitter</translation>
    </message>
    <message>
        <source>Copy the selection and put it on the Clipboard
Copy</source>
        <translation>Copier la sélection dans le Presse-papiers
Copier</translation>
    </message>
    <message>
        <source>Cut the selection and put it on the Clipboard
Cut</source>
        <translation>Couper la sélection et la placer dans le Presse-papiers
Couper</translation>
    </message>
    <message>
        <source>Insert Clipboard contents
Paste</source>
        <translation>Insérer le contenu du Presse-papiers
Coller</translation>
    </message>
    <message>
        <source>&amp;New directory	Ctrl+D</source>
        <translation>&amp;Nouveau dossier	Ctrl+D</translation>
    </message>
    <message>
        <source>Creates a new directory in the active view
New directory</source>
        <translation>Crée un nouveau dossier dans la vue active
Nouveau dossier</translation>
    </message>
    <message>
        <source>&amp;Delete	Del</source>
        <translation>&amp;Supprimer	Del</translation>
    </message>
    <message>
        <source>Delete selected item(s)
Delete</source>
        <translation>Supprimer les éléments sélectionnés
Supprimer</translation>
    </message>
    <message>
        <source>&amp;My Computer	Ctrl+M</source>
        <translation>&amp;Mon ordinateur	Ctrl+M</translation>
    </message>
    <message>
        <source>Show or hide My Computer Panel
Show or hide My Computer Panel</source>
        <translation>Afficher ou masquer le panneau Mon ordinateur
Afficher ou masquer le panneau Mon ordinateur</translation>
    </message>
    <message>
        <source>&amp;Refresh	Ctrl+R</source>
        <translation>&amp;Actualiser	Ctrl+R</translation>
    </message>
    <message>
        <source>Refresh the active view
Refresh active view</source>
        <translation>Actualiser la vue active
Actualiser la vue active</translation>
    </message>
    <message>
        <source>&amp;Status Bar</source>
        <translation>Barre d&apos;é&amp;tat</translation>
    </message>
    <message>
        <source>Show or hide the status bar
Toggle StatusBar</source>
        <translation>Afficher ou masquer la barre d&apos;état
Afficher/masquer la barre d&apos;état</translation>
    </message>
    <message>
        <source>&amp;About Vaultora...</source>
        <translation>À &amp;propos de Vaultora...</translation>
    </message>
    <message>
        <source>Display program information, version number and copyright
About</source>
        <translation>Afficher les informations sur le programme, le numéro de version et le copyright
À propos</translation>
    </message>
    <message>
        <source>&amp;License Agreement</source>
        <translation>&amp;Contrat de licence</translation>
    </message>
    <message>
        <source>&amp;Online Support</source>
        <translation>&amp;Assistance en ligne</translation>
    </message>
    <message>
        <source>User &amp;Manual</source>
        <translation>&amp;Manuel d&apos;utilisation</translation>
    </message>
    <message>
        <source>Vaultora Version</source>
        <translation>Version de Vaultora</translation>
    </message>
    <message>
        <source>These files could not be written back into the store. Your changes are kept in:
%1</source>
        <translation>Ces fichiers n&apos;ont pas pu être réécrits dans l&apos;espace chiffré. Vos modifications sont conservées dans&#xa0;:
%1</translation>
    </message>
    <message>
        <source>%1 was left out:
%2</source>
        <translation>%1 a été ignoré&#xa0;:
%2</translation>
    </message>
    <message>
        <source>%1 is the encrypted store, lies inside it or holds it, and cannot be copied into it.</source>
        <translation>%1 est l&apos;espace chiffré, s&apos;y trouve ou le contient, et ne peut pas y être copié.</translation>
    </message>
    <message>
        <source>%1 was not copied: the encrypted store does not tell names apart that differ only in case, and %2 is already there.</source>
        <translation>%1 n&apos;a pas été copié : le stockage chiffré ne distingue pas les noms qui ne diffèrent que par la casse, et %2 s&apos;y trouve déjà.</translation>
    </message>
    <message>
        <source>These could not be erased:
%1</source>
        <translation>Les éléments suivants n&apos;ont pas pu être effacés&#xa0;:
%1</translation>
    </message>
    <message>
        <source>The password was erased, but not all data could be removed from the device. Vaultora application will now close itself.
Delete what is listed below by hand, then run Vaultora again to reconfigure the device.</source>
        <translation>Le mot de passe a été effacé, mais toutes les données n&apos;ont pas pu être supprimées du périphérique. L&apos;application Vaultora va maintenant se fermer.
Supprimez manuellement les éléments ci-dessous, puis relancez Vaultora pour reconfigurer le périphérique.</translation>
    </message>
    <message>
        <source>The allotted number of password retries has been exceeded!
Your password has been deleted, but not all of your data could be removed from the device.</source>
        <translation>Le nombre maximal de tentatives de saisie du mot de passe a été dépassé&#xa0;!
Votre mot de passe a été supprimé, mais toutes vos données n&apos;ont pas pu être supprimées du périphérique.</translation>
    </message>
    <message>
        <source>The file changed while it was being read.</source>
        <translation>Le fichier a changé pendant sa lecture.</translation>
    </message>
    <message>
        <source>The name is not valid UTF-8.</source>
        <translation>Le nom n&apos;est pas en UTF-8 valide.</translation>
    </message>
    <message>
        <source>Another of the selected items has the same name.</source>
        <translation>Un autre des éléments sélectionnés porte le même nom.</translation>
    </message>
    <message>
        <source>%1 was stored anew while you had it open. Your edited copy is stored beside it as %2.</source>
        <translation>%1 a été enregistré à nouveau pendant que vous l&apos;aviez ouvert. Votre copie modifiée est enregistrée à côté sous le nom %2.</translation>
    </message>
    <message>
        <source>The encrypted store does not tell names apart that differ only in case, and an item of that name is already there.</source>
        <translation>Le stockage chiffré ne distingue pas les noms qui ne diffèrent que par la casse, et un élément de ce nom s&apos;y trouve déjà.</translation>
    </message>
    <message>
        <source>Failed to open user manual</source>
        <translation>Impossible d&apos;ouvrir le manuel d&apos;utilisation</translation>
    </message>
    <message>
        <source>The item is no longer in the store.</source>
        <translation>L&apos;élément ne se trouve plus dans l&apos;espace chiffré.</translation>
    </message>
    <message>
        <source>Writing to the device...</source>
        <translation>Écriture sur le périphérique...</translation>
    </message>
    <message>
        <source>Writing to the disk...</source>
        <translation>Écriture sur le disque...</translation>
    </message>
    <message>
        <source>The copied items could not be written to %1:
%2
They may be incomplete there, and no source was deleted.</source>
        <translation>Les éléments copiés n&apos;ont pas pu être écrits dans %1 :
%2
Ils y sont peut-être incomplets, et aucune source n&apos;a été supprimée.</translation>
    </message>
    <message>
        <source>Cannot delete %1: %2</source>
        <translation>Impossible de supprimer %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>The password was changed. Use the new password from now on.
The device did not confirm that it has stored the change.</source>
        <translation>Le mot de passe a été changé. Utilisez désormais le nouveau mot de passe.
Le périphérique n&apos;a pas confirmé avoir enregistré la modification.</translation>
    </message>
    <message>
        <source>The password was changed, but the new password reminder could not be saved:
%1</source>
        <translation>Le mot de passe a été changé, mais le nouvel indice du mot de passe n&apos;a pas pu être enregistré&#xa0;:
%1</translation>
    </message>
    <message>
        <source>It is not a regular file.</source>
        <translation>Ce n&apos;est pas un fichier ordinaire.</translation>
    </message>
    <message>
        <source>The store folder it was being copied into is no longer there.</source>
        <translation>Le dossier de l&apos;espace chiffré dans lequel il était copié n&apos;existe plus.</translation>
    </message>
    <message>
        <source>The stored item is damaged.</source>
        <translation>L&apos;élément stocké est endommagé.</translation>
    </message>
    <message>
        <source>Your device is configured. Use your new password from now on.
The device did not confirm that it has stored the password.</source>
        <translation>Votre périphérique est configuré. Utilisez désormais votre nouveau mot de passe.
Le périphérique n&apos;a pas confirmé avoir enregistré le mot de passe.</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 octets</translation>
    </message>
    <message>
        <source>%1 / %2 bytes</source>
        <translation>%1 / %2 octets</translation>
    </message>
    <message>
        <source>KB</source>
        <translation>Ko</translation>
    </message>
    <message>
        <source>GB</source>
        <translation>Go</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>Mo</translation>
    </message>
    <message>
        <source>%1 / %2 %3    (%4 bytes)</source>
        <translation>%1 / %2 %3    (%4 octets)</translation>
    </message>
    <message>
        <source>No web browser is set up on this computer.</source>
        <translation>Aucun navigateur web n&apos;est configuré sur cet ordinateur.</translation>
    </message>
    <message>
        <source>No application on this computer is set up to open this type of file.</source>
        <translation>Aucune application n&apos;est configurée sur cet ordinateur pour ouvrir ce type de fichier.</translation>
    </message>
    <message>
        <source>These files were stored, but the device did not confirm that it holds them. Your changes are also kept in:
%1</source>
        <translation>Ces fichiers ont été enregistrés, mais le périphérique n&apos;a pas confirmé qu&apos;il les contient. Vos modifications sont aussi conservées dans&#xa0;:
%1</translation>
    </message>
    <message>
        <source>These opened files are no longer where they were opened: something else stands in their place, and what was saved there was not written back:
%1</source>
        <translation>Ces fichiers ouverts ne sont plus là où ils ont été ouverts&#xa0;: autre chose se trouve à leur place, et ce qui y a été enregistré n&apos;a pas été réécrit&#xa0;:
%1</translation>
    </message>
    <message>
        <source>The device did not confirm that it has stored the change.</source>
        <translation>Le périphérique n&apos;a pas confirmé avoir enregistré la modification.</translation>
    </message>
    <message>
        <source>%1 stays where it was, with everything in it, since not all of it came out.</source>
        <translation>%1 reste à sa place avec tout son contenu, car tout n&apos;a pas pu être transféré.</translation>
    </message>
    <message>
        <source>%1 was moved in part: what was left out of it stays there.</source>
        <translation>%1 n&apos;a été déplacé qu&apos;en partie&#xa0;: ce qui en a été laissé de côté y reste.</translation>
    </message>
    <message>
        <source>%1 stays where it was: something in it was added or changed during the move.</source>
        <translation>%1 reste à sa place&#xa0;: quelque chose y a été ajouté ou modifié pendant le déplacement.</translation>
    </message>
    <message>
        <source>%1 stays where it was: it changed during the move.</source>
        <translation>%1 reste à sa place&#xa0;: il a été modifié pendant le déplacement.</translation>
    </message>
    <message>
        <source>%1 is no longer listed in the store, but the device did not confirm that it has stored the change.</source>
        <translation>%1 ne figure plus dans l&apos;espace chiffré, mais le périphérique n&apos;a pas confirmé avoir enregistré la modification.</translation>
    </message>
    <message>
        <source>%1 is no longer in the store, but its content could not be removed from the device: %2</source>
        <translation>%1 n&apos;est plus dans l&apos;espace chiffré, mais son contenu n&apos;a pas pu être supprimé du périphérique&#xa0;: %2</translation>
    </message>
    <message>
        <source>These files were edited while Vaultora last ran, and their changes have now been written back into the store:
%1</source>
        <translation>Ces fichiers ont été modifiés lors de la dernière exécution de Vaultora, et leurs modifications viennent d&apos;être réécrites dans l&apos;espace chiffré&#xa0;:
%1</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Tool&amp;bars</source>
        <translation>&amp;Barres d&apos;outils</translation>
    </message>
    <message>
        <source>&amp;Go To</source>
        <translation>A&amp;ller à</translation>
    </message>
    <message>
        <source>Logo</source>
        <translation>Logo</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copier</translation>
    </message>
    <message>
        <source>F5</source>
        <translation>F5</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Copy to Clipboard</source>
        <translation>Cop&amp;ier dans le Presse-papiers</translation>
    </message>
    <message>
        <source>Cu&amp;t to Clipboard</source>
        <translation>Co&amp;uper dans le Presse-papiers</translation>
    </message>
    <message>
        <source>&amp;Paste from Clipboard</source>
        <translation>Co&amp;ller depuis le Presse-papiers</translation>
    </message>
    <message>
        <source>F7</source>
        <translation>F7</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>&amp;Renommer</translation>
    </message>
    <message>
        <source>F9</source>
        <translation>F9</translation>
    </message>
    <message>
        <source>&amp;Select All</source>
        <translation>&amp;Tout sélectionner</translation>
    </message>
    <message>
        <source>D&amp;eselect All</source>
        <translation>Tout &amp;désélectionner</translation>
    </message>
    <message>
        <source>Deselect All</source>
        <translation>Tout désélectionner</translation>
    </message>
    <message>
        <source>Ctrl+M</source>
        <translation>Ctrl+M</translation>
    </message>
    <message>
        <source>&amp;Tree View</source>
        <translation>Vue en a&amp;rborescence</translation>
    </message>
    <message>
        <source>Show Tree View</source>
        <translation>Afficher la vue en arborescence</translation>
    </message>
    <message>
        <source>&amp;Detailed View</source>
        <translation>Vue &amp;détaillée</translation>
    </message>
    <message>
        <source>Show Detailed View</source>
        <translation>Afficher la vue détaillée</translation>
    </message>
    <message>
        <source>Show &amp;Hidden Files</source>
        <translation>Afficher les fic&amp;hiers cachés</translation>
    </message>
    <message>
        <source>Ctrl+R</source>
        <translation>Ctrl+R</translation>
    </message>
    <message>
        <source>&amp;Function Keys Button Box</source>
        <translation>Barre des touches de &amp;fonction</translation>
    </message>
    <message>
        <source>View Function Keys Button Box</source>
        <translation>Afficher la barre des touches de fonction</translation>
    </message>
    <message>
        <source>&amp;Parent</source>
        <translation>Dossier &amp;parent</translation>
    </message>
    <message>
        <source>Go To Parent Directory</source>
        <translation>Aller au dossier parent</translation>
    </message>
    <message>
        <source>&amp;Root</source>
        <translation>&amp;Racine</translation>
    </message>
    <message>
        <source>Go To Root Directory</source>
        <translation>Aller au dossier racine</translation>
    </message>
    <message>
        <source>&amp;Home</source>
        <translation>Dossier perso&amp;nnel</translation>
    </message>
    <message>
        <source>Go To Home Directory</source>
        <translation>Aller au dossier personnel</translation>
    </message>
    <message>
        <source>&amp;Preferences...</source>
        <translation>&amp;Préférences...</translation>
    </message>
    <message>
        <source>Open the Preferences dialog</source>
        <translation>Ouvrir la boîte de dialogue Préférences</translation>
    </message>
    <message>
        <source>A&amp;bout Qt...</source>
        <translation>À propos de &amp;Qt...</translation>
    </message>
    <message>
        <source>&amp;Move</source>
        <translation>&amp;Déplacer</translation>
    </message>
    <message>
        <source>F6</source>
        <translation>F6</translation>
    </message>
    <message>
        <source>&amp;List View</source>
        <translation>Vue en l&amp;iste</translation>
    </message>
    <message>
        <source>Show List View</source>
        <translation>Afficher la vue en liste</translation>
    </message>
    <message>
        <source>Open Company Homepage</source>
        <translation>Ouvrir le site Web de la société</translation>
    </message>
    <message>
        <source>Sh&amp;ow System Files</source>
        <translation>Afficher les fichiers &amp;système</translation>
    </message>
    <message>
        <source>Show System Files</source>
        <translation>Afficher les fichiers système</translation>
    </message>
    <message>
        <source>Swap &amp;Panels</source>
        <translation>Inverser les &amp;panneaux</translation>
    </message>
    <message>
        <source>Swap Panels</source>
        <translation>Inverser les panneaux</translation>
    </message>
    <message>
        <source>&amp;Change Password</source>
        <translation>&amp;Changer le mot de passe</translation>
    </message>
    <message>
        <source>Change Password and Password Reminder</source>
        <translation>Changer le mot de passe et l&apos;indice du mot de passe</translation>
    </message>
    <message>
        <source>&amp;Desktop</source>
        <translation>&amp;Bureau</translation>
    </message>
    <message>
        <source>Go To Desktop Directory</source>
        <translation>Aller au dossier Bureau</translation>
    </message>
    <message>
        <source>&amp;Recover Data...</source>
        <translation>&amp;Récupérer les données...</translation>
    </message>
    <message>
        <source>Extract the whole store into a folder</source>
        <translation>Extraire tout l&apos;espace chiffré dans un dossier</translation>
    </message>
</context>
<context>
    <name>NewDirectoryDialog</name>
    <message>
        <source>&amp;Make Directory:</source>
        <translation>&amp;Créer le dossier&#xa0;:</translation>
    </message>
    <message>
        <source>In:</source>
        <translation>Dans&#xa0;:</translation>
    </message>
</context>
<context>
    <name>Panel</name>
    <message>
        <source>Panel</source>
        <translation>Panneau</translation>
    </message>
    <message>
        <source>Failed to open %1</source>
        <translation>Impossible d&apos;ouvrir %1</translation>
    </message>
    <message>
        <source>%1 will remain locked while you edit the file you just opened.
After finishing editing and saving the file click &quot;OK&quot;.
This action is for your own protection to not lose any data.</source>
        <translation>%1 restera verrouillé pendant que vous modifiez le fichier que vous venez d&apos;ouvrir.
Une fois vos modifications terminées et le fichier enregistré, cliquez sur «&#xa0;OK&#xa0;».
Cette mesure vous protège contre toute perte de données.</translation>
    </message>
    <message>
        <source>%1 is damaged and cannot be opened.</source>
        <translation>%1 est endommagé et ne peut pas être ouvert.</translation>
    </message>
    <message>
        <source>The application for this type of file could not be started.</source>
        <translation>L&apos;application associée à ce type de fichier n&apos;a pas pu être lancée.</translation>
    </message>
</context>
<context>
    <name>PanelHeader</name>
    <message>
        <source>Panel Header</source>
        <translation>En-tête de panneau</translation>
    </message>
</context>
<context>
    <name>PanelManager</name>
    <message>
        <source>Panel Manager</source>
        <translation>Gestionnaire de panneaux</translation>
    </message>
</context>
<context>
    <name>ProgressDialogClass</name>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>QtCopyDialog</name>
    <message>
        <source>Copying Files</source>
        <translation>Copie des fichiers</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>RecoverDataDialog</name>
    <message>
        <source>Recover Data</source>
        <translation>Récupérer les données</translation>
    </message>
    <message>
        <source>&amp;Directory to extract data:</source>
        <translation>&amp;Dossier d&apos;extraction des données&#xa0;:</translation>
    </message>
</context>
<context>
    <name>SettingsConfirmationWidget</name>
    <message>
        <source>Get confirmation before:</source>
        <translation>Demander une confirmation avant de&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Supprimer</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copier</translation>
    </message>
    <message>
        <source>&amp;Move</source>
        <translation>&amp;Déplacer</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
</context>
<context>
    <name>SetupEulaWizardPage</name>
    <message>
        <source>WizardPage</source>
        <translation>Page de l&apos;assistant</translation>
    </message>
    <message>
        <source>Please read EULA</source>
        <translation>Veuillez lire le contrat de licence</translation>
    </message>
</context>
<context>
    <name>SetupFinalizeWizardPage</name>
    <message>
        <source>WizardPage</source>
        <translation>Page de l&apos;assistant</translation>
    </message>
    <message>
        <source>Finalize</source>
        <translation>Terminer</translation>
    </message>
    <message>
        <source>Finalize wizard and start using application</source>
        <translation>Terminer l&apos;assistant et commencer à utiliser l&apos;application</translation>
    </message>
</context>
<context>
    <name>SetupIntroductionWizardPage</name>
    <message>
        <source>WizardPage</source>
        <translation>Page de l&apos;assistant</translation>
    </message>
    <message>
        <source>Introduction</source>
        <translation>Introduction</translation>
    </message>
    <message>
        <source>Select Language:</source>
        <translation>Choisissez la langue&#xa0;:</translation>
    </message>
</context>
<context>
    <name>SetupPasswordWizardPage</name>
    <message>
        <source>WizardPage</source>
        <translation>Page de l&apos;assistant</translation>
    </message>
    <message>
        <source>Password setup</source>
        <translation>Configuration du mot de passe</translation>
    </message>
    <message>
        <source>Setup password and password info</source>
        <translation>Définir le mot de passe et les informations associées</translation>
    </message>
    <message>
        <source>Caps Lock: OFF</source>
        <translation>Verr. Maj&#xa0;: DÉSACTIVÉ</translation>
    </message>
</context>
<context>
    <name>TranslatedLanguageAndCountryIfNeeded</name>
    <message>
        <source>English</source>
        <comment>Translated language (and country if needed); ex:
MainPrj_ro.tr: Romana
MainPrj_ro_RO.tr: Romana (Romania)</comment>
        <translation>Français</translation>
    </message>
</context>
<context>
    <name>VfsViewManager</name>
    <message>
        <source>Vfs View Manager</source>
        <translation>Gestionnaire de vues VFS</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Caught unknown exception</source>
        <translation>Exception inconnue interceptée</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::Application</name>
    <message>
        <source>Failed to restore application settings</source>
        <translation>Impossible de restaurer les paramètres de l&apos;application</translation>
    </message>
    <message>
        <source>Initializing security parameters</source>
        <translation>Initialisation des paramètres de sécurité</translation>
    </message>
    <message>
        <source>Vaultora needs %1 of free space on the device. Free some space and start Vaultora again.</source>
        <translation>Vaultora a besoin de %1 d&apos;espace libre sur le périphérique. Libérez de l&apos;espace et relancez Vaultora.</translation>
    </message>
    <message>
        <source>The device is write-protected: Vaultora cannot write to it.
Switch off the write protection of the device and start Vaultora again.</source>
        <translation>Le périphérique est protégé en écriture&#xa0;: Vaultora ne peut pas y écrire.
Désactivez la protection en écriture du périphérique et relancez Vaultora.</translation>
    </message>
    <message>
        <source>Vaultora was started from %1, which is on no mounted volume.</source>
        <translation>Vaultora a été lancé depuis %1, qui ne se trouve sur aucun volume monté.</translation>
    </message>
    <message>
        <source>Vaultora was started from %1, whose volume %2 cannot be found.</source>
        <translation>Vaultora a été lancé depuis %1, dont le volume %2 est introuvable.</translation>
    </message>
    <message>
        <source>Vaultora was started from %1, which is not on a removable USB device.</source>
        <translation>Vaultora a été lancé depuis %1, qui ne se trouve pas sur un périphérique USB amovible.</translation>
    </message>
    <message>
        <source>Vaultora cannot make its encrypted store folder %1 on the device.</source>
        <translation>Vaultora ne peut pas créer le dossier de son stockage chiffré %1 sur le périphérique.</translation>
    </message>
    <message>
        <source>Vaultora needs %1 of free space on the device. Free some space and try again.</source>
        <translation>Vaultora a besoin de %1 d&apos;espace libre sur le périphérique. Libérez de l&apos;espace et réessayez.</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::ChangePasswordDialog</name>
    <message>
        <source>The password reminder can not be the same as the password!</source>
        <translation>L&apos;indice du mot de passe ne peut pas être identique au mot de passe&#xa0;!</translation>
    </message>
    <message>
        <source>Caps Lock: </source>
        <translation>Verr. Maj&#xa0;: </translation>
    </message>
    <message>
        <source>ON</source>
        <translation>ACTIVÉ</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>DÉSACTIVÉ</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::EncryptedFileSystemModel</name>
    <message>
        <source>
Manifest file: %1</source>
        <translation>
Fichier manifeste&#xa0;: %1</translation>
    </message>
    <message>
        <source>%1 TB</source>
        <translation>%1 To</translation>
    </message>
    <message>
        <source>%1 GB</source>
        <translation>%1 Go</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 Mo</translation>
    </message>
    <message>
        <source>%1 KB</source>
        <translation>%1 Ko</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 octets</translation>
    </message>
    <message>
        <source>Type: %1</source>
        <translation>Type&#xa0;: %1</translation>
    </message>
    <message>
        <source>
Last Modified: %1</source>
        <translation>
Dernière modification&#xa0;: %1</translation>
    </message>
    <message>
        <source>
Size: %1</source>
        <translation>
Taille&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::FileCopyEngine</name>
    <message>
        <source>%1 cannot be copied to %2</source>
        <translation>Impossible de copier %1 vers %2</translation>
    </message>
    <message>
        <source>The folder %1 cannot be copied into itself (%2)</source>
        <translation>Le dossier %1 ne peut pas être copié dans lui-même (%2)</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>Impossible de lire %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>%1 is not a file, a folder or a link</source>
        <translation>%1 n&apos;est ni un fichier, ni un dossier, ni un lien</translation>
    </message>
    <message>
        <source>%1 exists and is a folder</source>
        <translation>%1 existe et est un dossier</translation>
    </message>
    <message>
        <source>%1 is the source itself</source>
        <translation>%1 est la source elle-même</translation>
    </message>
    <message>
        <source>Cannot move %1 to %2: %3</source>
        <translation>Impossible de déplacer %1 vers %2&#xa0;: %3</translation>
    </message>
    <message>
        <source>Cannot delete %1: %2</source>
        <translation>Impossible de supprimer %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>Cannot write in the folder %1: %2</source>
        <translation>Impossible d&apos;écrire dans le dossier %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>Cannot set the permissions and times of %1: %2</source>
        <translation>Impossible de définir les autorisations et les dates de %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>Impossible d&apos;écrire %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>Cannot copy %1 to %2: %3</source>
        <translation>Impossible de copier %1 vers %2&#xa0;: %3</translation>
    </message>
    <message>
        <source>Cannot create the folder %1: %2</source>
        <translation>Impossible de créer le dossier %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>%1 exists and is not a folder</source>
        <translation>%1 existe et n&apos;est pas un dossier</translation>
    </message>
    <message>
        <source>Cannot read the folder %1: %2</source>
        <translation>Impossible de lire le dossier %1&#xa0;: %2</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::FileSystemModel</name>
    <message>
        <source>Type: %1</source>
        <translation>Type&#xa0;: %1</translation>
    </message>
    <message>
        <source>
Created: %1</source>
        <translation>
Création&#xa0;: %1</translation>
    </message>
    <message>
        <source>
Last Modified: %1</source>
        <translation>
Dernière modification&#xa0;: %1</translation>
    </message>
    <message>
        <source>
Last Read: %1</source>
        <translation>
Dernier accès&#xa0;: %1</translation>
    </message>
    <message>
        <source>
Size: %1</source>
        <translation>
Taille&#xa0;: %1</translation>
    </message>
    <message>
        <source>
Owner: %1</source>
        <translation>
Propriétaire&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::LoginDialog</name>
    <message>
        <source>ON</source>
        <translation>ACTIVÉ</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>DÉSACTIVÉ</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::MainWindow</name>
    <message>
        <source>Failed to restore main window settings</source>
        <translation>Impossible de restaurer les paramètres de la fenêtre principale</translation>
    </message>
    <message>
        <source>The Vaultora application was not closed properly last time.
This can happen when you unplug the device without first closing the application.
Please close the application before unplugging your device, otherwise you risk data loss or corruption.</source>
        <translation>L&apos;application Vaultora n&apos;a pas été fermée correctement la dernière fois.
Cela peut se produire si vous débranchez le périphérique sans avoir d&apos;abord fermé l&apos;application.
Veuillez fermer l&apos;application avant de débrancher votre périphérique, sinon vous risquez de perdre ou d&apos;endommager des données.</translation>
    </message>
    <message>
        <source>Failed to save main window settings</source>
        <translation>Impossible d&apos;enregistrer les paramètres de la fenêtre principale</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>À propos de %1</translation>
    </message>
    <message>
        <source>About Qt</source>
        <translation>À propos de Qt</translation>
    </message>
    <message>
        <source>Failed to open URL %1 in default web browser</source>
        <translation>Impossible d&apos;ouvrir l&apos;URL %1 dans le navigateur Web par défaut</translation>
    </message>
    <message>
        <source>Destination %1 is not a directory</source>
        <translation>La destination %1 n&apos;est pas un dossier</translation>
    </message>
    <message>
        <source>Destination %1 does not exist</source>
        <translation>La destination %1 n&apos;existe pas</translation>
    </message>
    <message>
        <source>Move %1 item(s) to %2</source>
        <translation>Déplacer %1 élément(s) vers %2</translation>
    </message>
    <message>
        <source>Copy %1 item(s) to %2</source>
        <translation>Copier %1 élément(s) vers %2</translation>
    </message>
    <message>
        <source>Skipping %1.
The destination
%2
is the same as the source
%3</source>
        <translation>%1 ignoré.
La destination
%2
est identique à la source
%3</translation>
    </message>
    <message>
        <source>Skipping %1.
The destination folder %2 is a subfolder of the source folder %3</source>
        <translation>%1 ignoré.
Le dossier de destination %2 est un sous-dossier du dossier source %3</translation>
    </message>
    <message>
        <source>Paste %1 item(s) to %2</source>
        <translation>Coller %1 élément(s) dans %2</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::QtCopyDialog</name>
    <message>
        <source>Moving Files</source>
        <translation>Déplacement des fichiers</translation>
    </message>
    <message>
        <source>Copying Files</source>
        <translation>Copie des fichiers</translation>
    </message>
    <message>
        <source>Moving</source>
        <translation>Déplacement</translation>
    </message>
    <message>
        <source>Copying</source>
        <translation>Copie</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>to %1</source>
        <translation>vers %1</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>File Exists</source>
        <translation>Le fichier existe</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it with %2?</source>
        <translation>%1 existe déjà.
Voulez-vous le remplacer par %2&#xa0;?</translation>
    </message>
    <message>
        <source>&amp;Overwrite</source>
        <translation>&amp;Remplacer</translation>
    </message>
    <message>
        <source>&amp;Skip</source>
        <translation>&amp;Ignorer</translation>
    </message>
    <message>
        <source>Overwrite &amp;All</source>
        <translation>Tout r&amp;emplacer</translation>
    </message>
    <message>
        <source>S&amp;kip All</source>
        <translation>Tout i&amp;gnorer</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>&amp;Retry</source>
        <translation>&amp;Réessayer</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::RecoverDataDialog</name>
    <message>
        <source>Choose destination directory</source>
        <translation>Choisir le dossier de destination</translation>
    </message>
    <message>
        <source>Failed to recover data</source>
        <translation>Impossible de récupérer les données</translation>
    </message>
    <message>
        <source>Your data was recovered to %1</source>
        <translation>Vos données ont été récupérées dans %1</translation>
    </message>
    <message>
        <source>The list of the stored items cannot be read:
%1</source>
        <translation>La liste des éléments stockés ne peut pas être lue&#xa0;:
%1</translation>
    </message>
    <message>
        <source>%1 of %2 items were recovered to %3.</source>
        <translation>%1 éléments sur %2 ont été récupérés dans %3.</translation>
    </message>
    <message>
        <source>%1 of them came out without the items named below.</source>
        <translation>%1 d&apos;entre eux ont été récupérés sans les éléments nommés ci-dessous.</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::SettingsDialog</name>
    <message>
        <source>Confirmation</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>The settings could not be saved in
%1</source>
        <translation>Impossible d&apos;enregistrer les paramètres dans
%1</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::SetupPasswordWizardPage</name>
    <message>
        <source>Caps Lock: </source>
        <translation>Verr. Maj&#xa0;: </translation>
    </message>
    <message>
        <source>ON</source>
        <translation>ACTIVÉ</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>DÉSACTIVÉ</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::VfsView</name>
    <message>
        <source>Can not create directory</source>
        <translation>Impossible de créer le dossier</translation>
    </message>
    <message>
        <source>Failed to create directory
%1
in
%2</source>
        <translation>Impossible de créer le dossier
%1
dans
%2</translation>
    </message>
    <message>
        <source>Failed to rename
%1
to
%2</source>
        <translation>Échec du renommage de
%1
en
%2</translation>
    </message>
</context>
</TS>
