<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>ChangePasswordDialog</name>
    <message>
        <source>Password Dialog</source>
        <translation>パスワードダイアログ</translation>
    </message>
    <message>
        <source>Caps Lock: OFF</source>
        <translation>Caps Lock: オフ</translation>
    </message>
</context>
<context>
    <name>DeviceLaunch</name>
    <message>
        <source>Opening %1</source>
        <translation>%1 を開いています</translation>
    </message>
</context>
<context>
    <name>EncryptedFileSystemNode</name>
    <message>
        <source>Directory</source>
        <translation>フォルダ</translation>
    </message>
    <message>
        <source>File</source>
        <translation>ファイル</translation>
    </message>
</context>
<context>
    <name>EulaWidget</name>
    <message>
        <source>Form</source>
        <translation>フォーム</translation>
    </message>
    <message>
        <source>&amp;Open EULA in default Web browser</source>
        <translation>既定の Web ブラウザーで使用許諾契約書を開く(&amp;O)</translation>
    </message>
    <message>
        <source>Failed to open EULA</source>
        <translation>使用許諾契約書を開けませんでした</translation>
    </message>
</context>
<context>
    <name>FunctionKeysButtonBox</name>
    <message>
        <source>Function Keys Button Box</source>
        <translation>ファンクションキーバー</translation>
    </message>
    <message>
        <source>Open User Manual.</source>
        <translation>ユーザーマニュアルを開きます。</translation>
    </message>
    <message>
        <source>F&amp;1 Help</source>
        <translation>F&amp;1 ヘルプ</translation>
    </message>
    <message>
        <source>Copy file from one panel to the other.</source>
        <translation>ファイルを一方のパネルからもう一方へコピーします。</translation>
    </message>
    <message>
        <source>F&amp;5 Copy</source>
        <translation>F&amp;5 コピー</translation>
    </message>
    <message>
        <source>Move file from one panel to the other.</source>
        <translation>ファイルを一方のパネルからもう一方へ移動します。</translation>
    </message>
    <message>
        <source>F&amp;6 Move</source>
        <translation>F&amp;6 移動</translation>
    </message>
    <message>
        <source>Create directory in current panel.</source>
        <translation>現在のパネルにフォルダを作成します。</translation>
    </message>
    <message>
        <source>F&amp;7 Mk Dir</source>
        <translation>F&amp;7 フォルダ作成</translation>
    </message>
    <message>
        <source>Delete selected.</source>
        <translation>選択した項目を削除します。</translation>
    </message>
    <message>
        <source>F&amp;8 Delete</source>
        <translation>F&amp;8 削除</translation>
    </message>
    <message>
        <source>Rename file/directory</source>
        <translation>ファイル/フォルダの名前を変更します</translation>
    </message>
    <message>
        <source>F&amp;9 Rename</source>
        <translation>F&amp;9 名前の変更</translation>
    </message>
    <message>
        <source>Quit application.</source>
        <translation>アプリケーションを終了します。</translation>
    </message>
    <message>
        <source>F1&amp;0 Quit</source>
        <translation>F1&amp;0 終了</translation>
    </message>
</context>
<context>
    <name>LoginDialog</name>
    <message>
        <source>Login</source>
        <translation>ログイン</translation>
    </message>
    <message>
        <source>Caps Lock:</source>
        <translation>Caps Lock:</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>オフ</translation>
    </message>
</context>
<context>
    <name>MainPrj</name>
    <message>
        <source>Error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>Failed to initiate USB device.</source>
        <translation>USB デバイスを初期化できませんでした。</translation>
    </message>
    <message>
        <source>Running integrity tests...</source>
        <translation>整合性テストを実行しています...</translation>
    </message>
    <message>
        <source>Integrity tests succeeded</source>
        <translation>整合性テストに成功しました</translation>
    </message>
    <message>
        <source>Deleting ...</source>
        <translation>削除しています...</translation>
    </message>
    <message>
        <source>Scanning for opened files that were modified</source>
        <translation>開いたファイルのうち変更されたものを検索しています</translation>
    </message>
    <message>
        <source>Error occurred while scanning for launched files</source>
        <translation>開いたファイルの検索中にエラーが発生しました</translation>
    </message>
    <message>
        <source>Attention!</source>
        <translation>注意!</translation>
    </message>
    <message>
        <source>Please close the Vaultora application before unplugging your device!
Otherwise you risk data loss or corruption.</source>
        <translation>デバイスを取り外す前に Vaultora アプリケーションを終了してください!
終了しないと、データが失われたり破損したりするおそれがあります。</translation>
    </message>
    <message>
        <source>License Agreement</source>
        <translation>使用許諾契約</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>同意する</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>同意しない</translation>
    </message>
    <message>
        <source>Please read the following important information before continuing.</source>
        <translation>続行する前に、以下の重要な情報をお読みください。</translation>
    </message>
    <message>
        <source>You must accept the terms of this agreement before continuing running.</source>
        <translation>続行するには、この契約の条項に同意する必要があります。</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>ログイン</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>パスワード:</translation>
    </message>
    <message>
        <source>Forgot your password? You can reset the device to factory default. All data from the device will be lost.</source>
        <translation>パスワードを忘れた場合は、デバイスを工場出荷時の状態にリセットできます。デバイス上のすべてのデータが失われます。</translation>
    </message>
    <message>
        <source>&amp;Login</source>
        <translation>ログイン(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>キャンセル(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Reset to factory default</source>
        <translation>工場出荷時の状態にリセット(&amp;R)</translation>
    </message>
    <message>
        <source>&lt;a href=dummy_url&gt;%1&lt;/a&gt;</source>
        <translation>&lt;a href=dummy_url&gt;%1&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Password Reminder</source>
        <translation>パスワードのヒント</translation>
    </message>
    <message>
        <source>The allotted number of password retries has been exceeded!
Your data and password have all been deleted.</source>
        <translation>パスワードの再試行回数の上限を超えました!
データとパスワードはすべて削除されました。</translation>
    </message>
    <message>
        <source>Failed to erase security info. Please restart and try again.</source>
        <translation>セキュリティ情報を消去できませんでした。再起動してもう一度お試しください。</translation>
    </message>
    <message>
        <source>The password is too short.
The password must have at least %d characters.</source>
        <translation>パスワードが短すぎます。
パスワードは %d 文字以上にしてください。</translation>
    </message>
    <message>
        <source>Your password is incorrect.
Passwords are case sensitive, please make sure Caps Lock is off and try again.</source>
        <translation>パスワードが正しくありません。
パスワードでは大文字と小文字が区別されます。Caps Lock がオフになっていることを確認して、もう一度お試しください。</translation>
    </message>
    <message>
        <source>Beware! You have almost exceeded the allotted number of password retries.
One more incorrect retry and all of your data will be wiped!</source>
        <translation>警告! パスワードの再試行回数の上限に達しようとしています。
もう一度間違えると、すべてのデータが消去されます!</translation>
    </message>
    <message>
        <source>All data and password information will be permanently erased!
Are you sure you want to reset the device to factory default?</source>
        <translation>すべてのデータとパスワード情報が完全に消去されます!
デバイスを工場出荷時の状態にリセットしてもよろしいですか?</translation>
    </message>
    <message>
        <source>Data was successfully erased. Vaultora application will now close itself.
Please run Vaultora again to reconfigure the device.</source>
        <translation>データは正常に消去されました。Vaultora アプリケーションを終了します。
デバイスを再設定するには、Vaultora をもう一度実行してください。</translation>
    </message>
    <message>
        <source>Your security parameters are successfully configured!</source>
        <translation>セキュリティパラメーターが正常に設定されました!</translation>
    </message>
    <message>
        <source>To complete the Setup Wizard and begin using Vaultora, please press the &lt;Finish&gt; button below.




Thank You,
Kestrane Team</source>
        <translation>セットアップウィザードを完了して Vaultora の使用を開始するには、下の &lt;完了&gt; ボタンを押してください。




ありがとうございました。
Kestrane チーム</translation>
    </message>
    <message>
        <source>Welcome to Vaultora!</source>
        <translation>Vaultora へようこそ!</translation>
    </message>
    <message>
        <source>To configure your device, please follow the menus and directions.
You will be required to set a password.


Please push &lt;Next&gt; to continue.</source>
        <translation>デバイスを設定するには、メニューと指示に従ってください。
パスワードの設定が必要です。


続行するには &lt;次へ&gt; を押してください。</translation>
    </message>
    <message>
        <source>Protecting your sensitive data in transit</source>
        <translation>持ち運ぶ機密データを保護します</translation>
    </message>
    <message>
        <source>Military strength
256 bit AES encryption</source>
        <translation>軍用レベルの強度
256 ビット AES 暗号化</translation>
    </message>
    <message>
        <source>Set Password</source>
        <translation>パスワードの設定</translation>
    </message>
    <message>
        <source>Confirm Password:</source>
        <translation>パスワードの確認:</translation>
    </message>
    <message>
        <source>Password Reminder:</source>
        <translation>パスワードのヒント:</translation>
    </message>
    <message>
        <source>Password Info</source>
        <translation>パスワード情報</translation>
    </message>
    <message>
        <source>The password is too long.
The password must have at most %d characters.</source>
        <translation>パスワードが長すぎます。
パスワードは %d 文字以下にしてください。</translation>
    </message>
    <message>
        <source>Please enter a new password.
The password must have at least %d characters.
It is recommended that you incorporate letters, numbers and symbols for maximum security.</source>
        <translation>新しいパスワードを入力してください。
パスワードは %d 文字以上にしてください。
セキュリティを最大限に高めるため、英字、数字、記号を組み合わせることをお勧めします。</translation>
    </message>
    <message>
        <source>Confirmation Password is empty.
Please reenter your password to confirm.</source>
        <translation>確認用のパスワードが空です。
確認のため、パスワードをもう一度入力してください。</translation>
    </message>
    <message>
        <source>Please click &lt;Next&gt; to continue</source>
        <translation>続行するには &lt;次へ&gt; をクリックしてください</translation>
    </message>
    <message>
        <source>Confirmation Password does not match. Please retype it.</source>
        <translation>確認用のパスワードが一致しません。もう一度入力してください。</translation>
    </message>
    <message>
        <source> - Setup Wizard</source>
        <translation> - セットアップウィザード</translation>
    </message>
    <message>
        <source>The Setup Wizard was not completed. Your device is not yet configured.
Please try again by running the Vaultora application or re-plugging your device.</source>
        <translation>セットアップウィザードが完了しませんでした。デバイスはまだ設定されていません。
Vaultora アプリケーションを実行するか、デバイスを接続し直して、もう一度お試しください。</translation>
    </message>
    <message>
        <source>File already exists.</source>
        <translation>ファイルは既に存在します。</translation>
    </message>
    <message>
        <source>There is not enough space to continue the operation.</source>
        <translation>操作を続行するための空き容量が不足しています。</translation>
    </message>
    <message>
        <source>Encrypted file system on the device has been tampered with.</source>
        <translation>デバイス上の暗号化ファイルシステムが改ざんされています。</translation>
    </message>
    <message>
        <source>Failed to write to file stream.</source>
        <translation>ファイルストリームに書き込めませんでした。</translation>
    </message>
    <message>
        <source>Failed to read from file stream.</source>
        <translation>ファイルストリームから読み取れませんでした。</translation>
    </message>
    <message>
        <source>Failed to write into secure stream.</source>
        <translation>セキュアストリームに書き込めませんでした。</translation>
    </message>
    <message>
        <source>Failed to read from secure stream.</source>
        <translation>セキュアストリームから読み取れませんでした。</translation>
    </message>
    <message>
        <source>Invalid name for a file or directory.</source>
        <translation>ファイル名またはフォルダ名が無効です。</translation>
    </message>
    <message>
        <source>Parameter is out of range</source>
        <translation>パラメーターが範囲外です</translation>
    </message>
    <message>
        <source>Property bag not yet initialized</source>
        <translation>プロパティバッグが初期化されていません</translation>
    </message>
    <message>
        <source>Property not set</source>
        <translation>プロパティが設定されていません</translation>
    </message>
    <message>
        <source>Encrypted file was opened as read-only.</source>
        <translation>暗号化ファイルは読み取り専用で開かれました。</translation>
    </message>
    <message>
        <source>Failed to read an application property.</source>
        <translation>アプリケーションプロパティを読み取れませんでした。</translation>
    </message>
    <message>
        <source>Failed to write an application property.</source>
        <translation>アプリケーションプロパティを書き込めませんでした。</translation>
    </message>
    <message>
        <source>Password is empty or does not match</source>
        <translation>パスワードが空か、一致しません</translation>
    </message>
    <message>
        <source>Buffer size must be multiple of block size.</source>
        <translation>バッファーサイズはブロックサイズの倍数である必要があります。</translation>
    </message>
    <message>
        <source>Failed to initialize crypt api.</source>
        <translation>暗号化 API を初期化できませんでした。</translation>
    </message>
    <message>
        <source>Encryption algorithm is not the same as decryption algorithm.</source>
        <translation>暗号化アルゴリズムが復号アルゴリズムと一致しません。</translation>
    </message>
    <message>
        <source>Buffer too small</source>
        <translation>バッファーが小さすぎます</translation>
    </message>
    <message>
        <source>Encryption is not initialized</source>
        <translation>暗号化が初期化されていません</translation>
    </message>
    <message>
        <source>Decryption is not initialized</source>
        <translation>復号が初期化されていません</translation>
    </message>
    <message>
        <source>Input data is not authentic</source>
        <translation>入力データが正当なものではありません</translation>
    </message>
    <message>
        <source>Password is too short</source>
        <translation>パスワードが短すぎます</translation>
    </message>
    <message>
        <source>Password is too long</source>
        <translation>パスワードが長すぎます</translation>
    </message>
    <message>
        <source>Encryption initialization failed.</source>
        <translation>暗号化の初期化に失敗しました。</translation>
    </message>
    <message>
        <source>Failed to save encryption parameters.</source>
        <translation>暗号化パラメーターを保存できませんでした。</translation>
    </message>
    <message>
        <source>Invalid encrypted file header.</source>
        <translation>暗号化ファイルのヘッダーが無効です。</translation>
    </message>
    <message>
        <source>Failed to read file.</source>
        <translation>ファイルを読み取れませんでした。</translation>
    </message>
    <message>
        <source>Stream is not initialized</source>
        <translation>ストリームが初期化されていません</translation>
    </message>
    <message>
        <source>Failed to read from stream</source>
        <translation>ストリームから読み取れませんでした</translation>
    </message>
    <message>
        <source>Undocumented error 0x%08X occurred.</source>
        <translation>不明なエラー 0x%08X が発生しました。</translation>
    </message>
    <message>
        <source>Unspecified error occured.</source>
        <translation>不明なエラーが発生しました。</translation>
    </message>
    <message>
        <source>Initializing Wizard...</source>
        <translation>ウィザードを初期化しています...</translation>
    </message>
    <message>
        <source>New directory</source>
        <translation>新しいフォルダ</translation>
    </message>
    <message>
        <source>Change Password</source>
        <translation>パスワードの変更</translation>
    </message>
    <message>
        <source>Old Password:</source>
        <translation>現在のパスワード:</translation>
    </message>
    <message>
        <source>New Password:</source>
        <translation>新しいパスワード:</translation>
    </message>
    <message>
        <source>Confirm New Password:</source>
        <translation>新しいパスワードの確認:</translation>
    </message>
    <message>
        <source>New Password Reminder:</source>
        <translation>新しいパスワードのヒント:</translation>
    </message>
    <message>
        <source>Please enter your old password.</source>
        <translation>現在のパスワードを入力してください。</translation>
    </message>
    <message>
        <source>Your old password is too long.
The password must have at most %d characters.</source>
        <translation>現在のパスワードが長すぎます。
パスワードは %d 文字以下にしてください。</translation>
    </message>
    <message>
        <source>Ready to proceed! Click &lt;OK&gt; when ready.</source>
        <translation>準備ができました。&lt;OK&gt; をクリックしてください。</translation>
    </message>
    <message>
        <source>Old password is incorrect.
Passwords are case sensitive, please make sure Caps Lock is off and try again.</source>
        <translation>現在のパスワードが正しくありません。
パスワードでは大文字と小文字が区別されます。Caps Lock がオフになっていることを確認して、もう一度お試しください。</translation>
    </message>
    <message>
        <source>Password successfully changed.</source>
        <translation>パスワードは正常に変更されました。</translation>
    </message>
    <message>
        <source>Decrypting...</source>
        <translation>復号しています...</translation>
    </message>
    <message>
        <source>File &apos;%s&apos; already exists.
Do you want to overwrite it?</source>
        <translation>ファイル &apos;%s&apos; は既に存在します。
上書きしますか?</translation>
    </message>
    <message>
        <source>Directory &apos;%s&apos; already exists.
Continuing will overwrite existing files.
Do you want to continue?</source>
        <translation>フォルダ &apos;%s&apos; は既に存在します。
続行すると既存のファイルは上書きされます。
続行しますか?</translation>
    </message>
    <message>
        <source>Copying and Encrypting...</source>
        <translation>コピーして暗号化しています...</translation>
    </message>
    <message>
        <source>Your Device is full. Please delete some files to free up space.</source>
        <translation>デバイスの空き容量がありません。ファイルをいくつか削除して空き容量を増やしてください。</translation>
    </message>
    <message>
        <source>File &apos;%s&apos; already exists.
Continuing will overwrite the existing file.
Do you want to continue?</source>
        <translation>ファイル &apos;%s&apos; は既に存在します。
続行すると既存のファイルは上書きされます。
続行しますか?</translation>
    </message>
    <message>
        <source>Canceling...</source>
        <translation>キャンセルしています...</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開く</translation>
    </message>
    <message>
        <source>You are about to delete %d files or folders.
Do you want to continue?</source>
        <translation>%d 個のファイルまたはフォルダを削除しようとしています。
続行しますか?</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>ファイル(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>編集(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>表示(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>オプション(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>ヘルプ(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>言語(&amp;L)</translation>
    </message>
    <message>
        <source>Quit the application; prompts to save documents
Exit</source>
        <translation>アプリケーションを終了します。ドキュメントを保存するかどうか確認します
終了</translation>
    </message>
    <message>
        <source>Copy the selection and put it on the Clipboard
Copy</source>
        <translation>選択範囲をコピーしてクリップボードに格納します
コピー</translation>
    </message>
    <message>
        <source>Cut the selection and put it on the Clipboard
Cut</source>
        <translation>選択範囲を切り取ってクリップボードに格納します
切り取り</translation>
    </message>
    <message>
        <source>Insert Clipboard contents
Paste</source>
        <translation>クリップボードの内容を挿入します
貼り付け</translation>
    </message>
    <message>
        <source>&amp;New directory	Ctrl+D</source>
        <translation>新しいフォルダ(&amp;N)	Ctrl+D</translation>
    </message>
    <message>
        <source>Creates a new directory in the active view
New directory</source>
        <translation>アクティブなビューに新しいフォルダを作成します
新しいフォルダ</translation>
    </message>
    <message>
        <source>&amp;Delete	Del</source>
        <translation>削除(&amp;D)	Del</translation>
    </message>
    <message>
        <source>Delete selected item(s)
Delete</source>
        <translation>選択した項目を削除します
削除</translation>
    </message>
    <message>
        <source>&amp;My Computer	Ctrl+M</source>
        <translation>マイコンピューター(&amp;M)	Ctrl+M</translation>
    </message>
    <message>
        <source>Show or hide My Computer Panel
Show or hide My Computer Panel</source>
        <translation>マイコンピューターパネルの表示/非表示を切り替えます
マイコンピューターパネルの表示/非表示を切り替えます</translation>
    </message>
    <message>
        <source>&amp;Refresh	Ctrl+R</source>
        <translation>最新の情報に更新(&amp;R)	Ctrl+R</translation>
    </message>
    <message>
        <source>Refresh the active view
Refresh active view</source>
        <translation>アクティブなビューを最新の情報に更新します
アクティブなビューを更新</translation>
    </message>
    <message>
        <source>&amp;Status Bar</source>
        <translation>ステータスバー(&amp;S)</translation>
    </message>
    <message>
        <source>Show or hide the status bar
Toggle StatusBar</source>
        <translation>ステータスバーの表示/非表示を切り替えます
ステータスバーの切り替え</translation>
    </message>
    <message>
        <source>&amp;About Vaultora...</source>
        <translation>Vaultora について(&amp;A)...</translation>
    </message>
    <message>
        <source>Display program information, version number and copyright
About</source>
        <translation>プログラムの情報、バージョン番号、著作権を表示します
バージョン情報</translation>
    </message>
    <message>
        <source>&amp;License Agreement</source>
        <translation>使用許諾契約(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Online Support</source>
        <translation>オンラインサポート(&amp;O)</translation>
    </message>
    <message>
        <source>User &amp;Manual</source>
        <translation>ユーザーマニュアル(&amp;M)</translation>
    </message>
    <message>
        <source>Vaultora Version</source>
        <translation>Vaultora のバージョン</translation>
    </message>
    <message>
        <source>These files could not be written back into the store. Your changes are kept in:
%1</source>
        <translation>次のファイルをストアに書き戻せませんでした。変更内容は次の場所に保存されています:
%1</translation>
    </message>
    <message>
        <source>%1 was left out:
%2</source>
        <translation>%1 は除外されました:
%2</translation>
    </message>
    <message>
        <source>%1 is the encrypted store, lies inside it or holds it, and cannot be copied into it.</source>
        <translation>%1 は暗号化ストアそのもの、その内部にあるもの、またはそれを含むものであるため、暗号化ストアにコピーできません。</translation>
    </message>
    <message>
        <source>%1 was not copied: the encrypted store does not tell names apart that differ only in case, and %2 is already there.</source>
        <translation>%1 はコピーされませんでした: 暗号化ストアは大文字と小文字だけが異なる名前を区別しません。%2 が既にあります。</translation>
    </message>
    <message>
        <source>These could not be erased:
%1</source>
        <translation>次の項目は消去できませんでした:
%1</translation>
    </message>
    <message>
        <source>The password was erased, but not all data could be removed from the device. Vaultora application will now close itself.
Delete what is listed below by hand, then run Vaultora again to reconfigure the device.</source>
        <translation>パスワードは消去されましたが、一部のデータをデバイスから削除できませんでした。Vaultora アプリケーションを終了します。
以下に示す項目を手動で削除してから、Vaultora をもう一度実行してデバイスを再設定してください。</translation>
    </message>
    <message>
        <source>The allotted number of password retries has been exceeded!
Your password has been deleted, but not all of your data could be removed from the device.</source>
        <translation>パスワードの再試行回数の上限を超えました!
パスワードは削除されましたが、一部のデータをデバイスから削除できませんでした。</translation>
    </message>
    <message>
        <source>The file changed while it was being read.</source>
        <translation>読み取り中にファイルが変更されました。</translation>
    </message>
    <message>
        <source>The name is not valid UTF-8.</source>
        <translation>名前が有効な UTF-8 ではありません。</translation>
    </message>
    <message>
        <source>Another of the selected items has the same name.</source>
        <translation>選択した別の項目に同じ名前があります。</translation>
    </message>
    <message>
        <source>%1 was stored anew while you had it open. Your edited copy is stored beside it as %2.</source>
        <translation>%1 は開いている間に新しく保存されました。編集したコピーは %2 としてその横に保存されています。</translation>
    </message>
    <message>
        <source>The encrypted store does not tell names apart that differ only in case, and an item of that name is already there.</source>
        <translation>暗号化ストアは大文字と小文字だけが異なる名前を区別しません。その名前の項目が既にあります。</translation>
    </message>
    <message>
        <source>Failed to open user manual</source>
        <translation>ユーザーマニュアルを開けませんでした</translation>
    </message>
    <message>
        <source>The item is no longer in the store.</source>
        <translation>この項目はもうストアにありません。</translation>
    </message>
    <message>
        <source>Writing to the device...</source>
        <translation>デバイスに書き込んでいます...</translation>
    </message>
    <message>
        <source>Writing to the disk...</source>
        <translation>ディスクに書き込んでいます...</translation>
    </message>
    <message>
        <source>The copied items could not be written to %1:
%2
They may be incomplete there, and no source was deleted.</source>
        <translation>コピーした項目を %1 に書き込めませんでした:
%2
書き込み先の項目は不完全な可能性があります。元の項目は削除されていません。</translation>
    </message>
    <message>
        <source>Cannot delete %1: %2</source>
        <translation>%1 を削除できません: %2</translation>
    </message>
    <message>
        <source>The password was changed. Use the new password from now on.
The device did not confirm that it has stored the change.</source>
        <translation>パスワードが変更されました。今後は新しいパスワードを使用してください。
デバイスは変更の保存を確認しませんでした。</translation>
    </message>
    <message>
        <source>The password was changed, but the new password reminder could not be saved:
%1</source>
        <translation>パスワードは変更されましたが、新しいパスワードのヒントを保存できませんでした:
%1</translation>
    </message>
    <message>
        <source>It is not a regular file.</source>
        <translation>通常のファイルではありません。</translation>
    </message>
    <message>
        <source>The store folder it was being copied into is no longer there.</source>
        <translation>コピー先のストアのフォルダーはもう存在しません。</translation>
    </message>
    <message>
        <source>The stored item is damaged.</source>
        <translation>保存されている項目が破損しています。</translation>
    </message>
    <message>
        <source>Your device is configured. Use your new password from now on.
The device did not confirm that it has stored the password.</source>
        <translation>デバイスは設定されました。今後は新しいパスワードを使用してください。
デバイスはパスワードの保存を確認しませんでした。</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 バイト</translation>
    </message>
    <message>
        <source>%1 / %2 bytes</source>
        <translation>%1 / %2 バイト</translation>
    </message>
    <message>
        <source>KB</source>
        <translation>KB</translation>
    </message>
    <message>
        <source>GB</source>
        <translation>GB</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>MB</translation>
    </message>
    <message>
        <source>%1 / %2 %3    (%4 bytes)</source>
        <translation>%1 / %2 %3    (%4 バイト)</translation>
    </message>
    <message>
        <source>No web browser is set up on this computer.</source>
        <translation>このコンピューターには Web ブラウザーが設定されていません。</translation>
    </message>
    <message>
        <source>No application on this computer is set up to open this type of file.</source>
        <translation>このコンピューターには、この種類のファイルを開くアプリケーションが設定されていません。</translation>
    </message>
    <message>
        <source>These files were stored, but the device did not confirm that it holds them. Your changes are also kept in:
%1</source>
        <translation>次のファイルはストアに保存されましたが、デバイスが保存を確認しませんでした。変更内容は次の場所にも保存されています:
%1</translation>
    </message>
    <message>
        <source>These opened files are no longer where they were opened: something else stands in their place, and what was saved there was not written back:
%1</source>
        <translation>次の開いたファイルは、開いた場所にもうありません。その場所には別のものがあり、そこに保存された内容は書き戻されませんでした:
%1</translation>
    </message>
    <message>
        <source>The device did not confirm that it has stored the change.</source>
        <translation>デバイスは変更の保存を確認しませんでした。</translation>
    </message>
    <message>
        <source>%1 stays where it was, with everything in it, since not all of it came out.</source>
        <translation>%1 はすべてを取り出せなかったため、中身ごと元の場所に残っています。</translation>
    </message>
    <message>
        <source>%1 was moved in part: what was left out of it stays there.</source>
        <translation>%1 は一部だけ移動されました。除外されたものは元の場所に残っています。</translation>
    </message>
    <message>
        <source>%1 stays where it was: something in it was added or changed during the move.</source>
        <translation>%1 は元の場所に残っています。移動中に中身が追加または変更されました。</translation>
    </message>
    <message>
        <source>%1 stays where it was: it changed during the move.</source>
        <translation>%1 は元の場所に残っています。移動中に変更されました。</translation>
    </message>
    <message>
        <source>%1 is no longer listed in the store, but the device did not confirm that it has stored the change.</source>
        <translation>%1 はストアの一覧から外されましたが、デバイスは変更の保存を確認しませんでした。</translation>
    </message>
    <message>
        <source>%1 is no longer in the store, but its content could not be removed from the device: %2</source>
        <translation>%1 はもうストアにありませんが、その内容をデバイスから削除できませんでした: %2</translation>
    </message>
    <message>
        <source>These files were edited while Vaultora last ran, and their changes have now been written back into the store:
%1</source>
        <translation>次のファイルは前回の Vaultora の実行中に編集されたもので、その変更はいまストアに書き戻されました:
%1</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Tool&amp;bars</source>
        <translation>ツールバー(&amp;B)</translation>
    </message>
    <message>
        <source>&amp;Go To</source>
        <translation>移動(&amp;G)</translation>
    </message>
    <message>
        <source>Logo</source>
        <translation>ロゴ</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>コピー(&amp;C)</translation>
    </message>
    <message>
        <source>F5</source>
        <translation>F5</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>終了(&amp;Q)</translation>
    </message>
    <message>
        <source>&amp;Copy to Clipboard</source>
        <translation>クリップボードにコピー(&amp;C)</translation>
    </message>
    <message>
        <source>Cu&amp;t to Clipboard</source>
        <translation>クリップボードに切り取り(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Paste from Clipboard</source>
        <translation>クリップボードから貼り付け(&amp;P)</translation>
    </message>
    <message>
        <source>F7</source>
        <translation>F7</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>名前の変更(&amp;R)</translation>
    </message>
    <message>
        <source>F9</source>
        <translation>F9</translation>
    </message>
    <message>
        <source>&amp;Select All</source>
        <translation>すべて選択(&amp;S)</translation>
    </message>
    <message>
        <source>D&amp;eselect All</source>
        <translation>すべて選択解除(&amp;E)</translation>
    </message>
    <message>
        <source>Deselect All</source>
        <translation>すべて選択解除</translation>
    </message>
    <message>
        <source>Ctrl+M</source>
        <translation>Ctrl+M</translation>
    </message>
    <message>
        <source>&amp;Tree View</source>
        <translation>ツリー表示(&amp;T)</translation>
    </message>
    <message>
        <source>Show Tree View</source>
        <translation>ツリー表示にします</translation>
    </message>
    <message>
        <source>&amp;Detailed View</source>
        <translation>詳細表示(&amp;D)</translation>
    </message>
    <message>
        <source>Show Detailed View</source>
        <translation>詳細表示にします</translation>
    </message>
    <message>
        <source>Show &amp;Hidden Files</source>
        <translation>隠しファイルを表示(&amp;H)</translation>
    </message>
    <message>
        <source>Ctrl+R</source>
        <translation>Ctrl+R</translation>
    </message>
    <message>
        <source>&amp;Function Keys Button Box</source>
        <translation>ファンクションキーバー(&amp;F)</translation>
    </message>
    <message>
        <source>View Function Keys Button Box</source>
        <translation>ファンクションキーバーを表示します</translation>
    </message>
    <message>
        <source>&amp;Parent</source>
        <translation>親フォルダ(&amp;P)</translation>
    </message>
    <message>
        <source>Go To Parent Directory</source>
        <translation>親フォルダへ移動します</translation>
    </message>
    <message>
        <source>&amp;Root</source>
        <translation>ルート(&amp;R)</translation>
    </message>
    <message>
        <source>Go To Root Directory</source>
        <translation>ルートフォルダへ移動します</translation>
    </message>
    <message>
        <source>&amp;Home</source>
        <translation>ホーム(&amp;H)</translation>
    </message>
    <message>
        <source>Go To Home Directory</source>
        <translation>ホームフォルダへ移動します</translation>
    </message>
    <message>
        <source>&amp;Preferences...</source>
        <translation>設定(&amp;P)...</translation>
    </message>
    <message>
        <source>Open the Preferences dialog</source>
        <translation>設定ダイアログを開きます</translation>
    </message>
    <message>
        <source>A&amp;bout Qt...</source>
        <translation>Qt について(&amp;B)...</translation>
    </message>
    <message>
        <source>&amp;Move</source>
        <translation>移動(&amp;M)</translation>
    </message>
    <message>
        <source>F6</source>
        <translation>F6</translation>
    </message>
    <message>
        <source>&amp;List View</source>
        <translation>一覧表示(&amp;L)</translation>
    </message>
    <message>
        <source>Show List View</source>
        <translation>一覧表示にします</translation>
    </message>
    <message>
        <source>Open Company Homepage</source>
        <translation>会社のホームページを開きます</translation>
    </message>
    <message>
        <source>Sh&amp;ow System Files</source>
        <translation>システムファイルを表示(&amp;O)</translation>
    </message>
    <message>
        <source>Show System Files</source>
        <translation>システムファイルを表示</translation>
    </message>
    <message>
        <source>Swap &amp;Panels</source>
        <translation>パネルの入れ替え(&amp;P)</translation>
    </message>
    <message>
        <source>Swap Panels</source>
        <translation>パネルの入れ替え</translation>
    </message>
    <message>
        <source>&amp;Change Password</source>
        <translation>パスワードの変更(&amp;C)</translation>
    </message>
    <message>
        <source>Change Password and Password Reminder</source>
        <translation>パスワードとパスワードのヒントを変更します</translation>
    </message>
    <message>
        <source>&amp;Desktop</source>
        <translation>デスクトップ(&amp;D)</translation>
    </message>
    <message>
        <source>Go To Desktop Directory</source>
        <translation>デスクトップフォルダへ移動します</translation>
    </message>
    <message>
        <source>&amp;Recover Data...</source>
        <translation>データの復元(&amp;R)...</translation>
    </message>
    <message>
        <source>Extract the whole store into a folder</source>
        <translation>ストア全体をフォルダーに展開します</translation>
    </message>
</context>
<context>
    <name>NewDirectoryDialog</name>
    <message>
        <source>&amp;Make Directory:</source>
        <translation>作成するフォルダ(&amp;M):</translation>
    </message>
    <message>
        <source>In:</source>
        <translation>場所:</translation>
    </message>
</context>
<context>
    <name>Panel</name>
    <message>
        <source>Panel</source>
        <translation>パネル</translation>
    </message>
    <message>
        <source>Failed to open %1</source>
        <translation>%1 を開けませんでした</translation>
    </message>
    <message>
        <source>%1 will remain locked while you edit the file you just opened.
After finishing editing and saving the file click &quot;OK&quot;.
This action is for your own protection to not lose any data.</source>
        <translation>開いたファイルの編集中、%1 はロックされたままになります。
編集が終わってファイルを保存したら「OK」をクリックしてください。
これはデータの損失を防ぐための措置です。</translation>
    </message>
    <message>
        <source>%1 is damaged and cannot be opened.</source>
        <translation>%1 は破損しているため開けません。</translation>
    </message>
    <message>
        <source>The application for this type of file could not be started.</source>
        <translation>この種類のファイルのアプリケーションを起動できませんでした。</translation>
    </message>
</context>
<context>
    <name>PanelHeader</name>
    <message>
        <source>Panel Header</source>
        <translation>パネルヘッダー</translation>
    </message>
</context>
<context>
    <name>PanelManager</name>
    <message>
        <source>Panel Manager</source>
        <translation>パネルマネージャー</translation>
    </message>
</context>
<context>
    <name>ProgressDialogClass</name>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
</context>
<context>
    <name>QtCopyDialog</name>
    <message>
        <source>Copying Files</source>
        <translation>ファイルのコピー</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
</context>
<context>
    <name>RecoverDataDialog</name>
    <message>
        <source>Recover Data</source>
        <translation>データの復元</translation>
    </message>
    <message>
        <source>&amp;Directory to extract data:</source>
        <translation>データの展開先フォルダ(&amp;D):</translation>
    </message>
</context>
<context>
    <name>SettingsConfirmationWidget</name>
    <message>
        <source>Get confirmation before:</source>
        <translation>次の操作の前に確認する:</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>削除(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>コピー(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Move</source>
        <translation>移動(&amp;M)</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
</context>
<context>
    <name>SetupEulaWizardPage</name>
    <message>
        <source>WizardPage</source>
        <translation>ウィザードページ</translation>
    </message>
    <message>
        <source>Please read EULA</source>
        <translation>使用許諾契約書をお読みください</translation>
    </message>
</context>
<context>
    <name>SetupFinalizeWizardPage</name>
    <message>
        <source>WizardPage</source>
        <translation>ウィザードページ</translation>
    </message>
    <message>
        <source>Finalize</source>
        <translation>完了</translation>
    </message>
    <message>
        <source>Finalize wizard and start using application</source>
        <translation>ウィザードを完了してアプリケーションの使用を開始します</translation>
    </message>
</context>
<context>
    <name>SetupIntroductionWizardPage</name>
    <message>
        <source>WizardPage</source>
        <translation>ウィザードページ</translation>
    </message>
    <message>
        <source>Introduction</source>
        <translation>はじめに</translation>
    </message>
    <message>
        <source>Select Language:</source>
        <translation>言語の選択:</translation>
    </message>
</context>
<context>
    <name>SetupPasswordWizardPage</name>
    <message>
        <source>WizardPage</source>
        <translation>ウィザードページ</translation>
    </message>
    <message>
        <source>Password setup</source>
        <translation>パスワードの設定</translation>
    </message>
    <message>
        <source>Setup password and password info</source>
        <translation>パスワードとパスワード情報を設定します</translation>
    </message>
    <message>
        <source>Caps Lock: OFF</source>
        <translation>Caps Lock: オフ</translation>
    </message>
</context>
<context>
    <name>TranslatedLanguageAndCountryIfNeeded</name>
    <message>
        <source>English</source>
        <comment>Translated language (and country if needed); ex:
MainPrj_ro.tr: Romana
MainPrj_ro_RO.tr: Romana (Romania)</comment>
        <translation>日本語</translation>
    </message>
</context>
<context>
    <name>VfsViewManager</name>
    <message>
        <source>Vfs View Manager</source>
        <translation>VFS ビューマネージャー</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Caught unknown exception</source>
        <translation>不明な例外が発生しました</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::Application</name>
    <message>
        <source>Failed to restore application settings</source>
        <translation>アプリケーションの設定を復元できませんでした</translation>
    </message>
    <message>
        <source>Initializing security parameters</source>
        <translation>セキュリティパラメーターを初期化しています</translation>
    </message>
    <message>
        <source>Vaultora needs %1 of free space on the device. Free some space and start Vaultora again.</source>
        <translation>Vaultora にはデバイス上に %1 の空き容量が必要です。空き容量を確保してから、Vaultora をもう一度起動してください。</translation>
    </message>
    <message>
        <source>The device is write-protected: Vaultora cannot write to it.
Switch off the write protection of the device and start Vaultora again.</source>
        <translation>デバイスは書き込み禁止になっているため、Vaultora はデバイスに書き込めません。
デバイスの書き込み禁止を解除してから、Vaultora をもう一度起動してください。</translation>
    </message>
    <message>
        <source>Vaultora was started from %1, which is on no mounted volume.</source>
        <translation>Vaultora は %1 から起動されましたが、この場所はマウントされたボリューム上にありません。</translation>
    </message>
    <message>
        <source>Vaultora was started from %1, whose volume %2 cannot be found.</source>
        <translation>Vaultora は %1 から起動されましたが、そのボリューム %2 が見つかりません。</translation>
    </message>
    <message>
        <source>Vaultora was started from %1, which is not on a removable USB device.</source>
        <translation>Vaultora は %1 から起動されましたが、この場所はリムーバブル USB デバイス上にありません。</translation>
    </message>
    <message>
        <source>Vaultora cannot make its encrypted store folder %1 on the device.</source>
        <translation>Vaultora はデバイス上に暗号化ストアのフォルダー %1 を作成できません。</translation>
    </message>
    <message>
        <source>Vaultora needs %1 of free space on the device. Free some space and try again.</source>
        <translation>Vaultora にはデバイス上に %1 の空き容量が必要です。空き容量を確保してから、もう一度お試しください。</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::ChangePasswordDialog</name>
    <message>
        <source>The password reminder can not be the same as the password!</source>
        <translation>パスワードのヒントをパスワードと同じにすることはできません!</translation>
    </message>
    <message>
        <source>Caps Lock: </source>
        <translation>Caps Lock: </translation>
    </message>
    <message>
        <source>ON</source>
        <translation>オン</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>オフ</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::EncryptedFileSystemModel</name>
    <message>
        <source>
Manifest file: %1</source>
        <translation>
マニフェストファイル: %1</translation>
    </message>
    <message>
        <source>%1 TB</source>
        <translation>%1 TB</translation>
    </message>
    <message>
        <source>%1 GB</source>
        <translation>%1 GB</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 MB</translation>
    </message>
    <message>
        <source>%1 KB</source>
        <translation>%1 KB</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 バイト</translation>
    </message>
    <message>
        <source>Type: %1</source>
        <translation>種類: %1</translation>
    </message>
    <message>
        <source>
Last Modified: %1</source>
        <translation>
更新日時: %1</translation>
    </message>
    <message>
        <source>
Size: %1</source>
        <translation>
サイズ: %1</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::FileCopyEngine</name>
    <message>
        <source>%1 cannot be copied to %2</source>
        <translation>%1 を %2 にコピーできません</translation>
    </message>
    <message>
        <source>The folder %1 cannot be copied into itself (%2)</source>
        <translation>フォルダ %1 をそれ自体の中にコピーすることはできません (%2)</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>%1 を読み取れません: %2</translation>
    </message>
    <message>
        <source>%1 is not a file, a folder or a link</source>
        <translation>%1 はファイル、フォルダ、リンクのいずれでもありません</translation>
    </message>
    <message>
        <source>%1 exists and is a folder</source>
        <translation>%1 はフォルダとして既に存在します</translation>
    </message>
    <message>
        <source>%1 is the source itself</source>
        <translation>%1 は元の項目そのものです</translation>
    </message>
    <message>
        <source>Cannot move %1 to %2: %3</source>
        <translation>%1 を %2 に移動できません: %3</translation>
    </message>
    <message>
        <source>Cannot delete %1: %2</source>
        <translation>%1 を削除できません: %2</translation>
    </message>
    <message>
        <source>Cannot write in the folder %1: %2</source>
        <translation>フォルダ %1 に書き込めません: %2</translation>
    </message>
    <message>
        <source>Cannot set the permissions and times of %1: %2</source>
        <translation>%1 のアクセス許可と日時を設定できません: %2</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>%1 を書き込めません: %2</translation>
    </message>
    <message>
        <source>Cannot copy %1 to %2: %3</source>
        <translation>%1 を %2 にコピーできません: %3</translation>
    </message>
    <message>
        <source>Cannot create the folder %1: %2</source>
        <translation>フォルダ %1 を作成できません: %2</translation>
    </message>
    <message>
        <source>%1 exists and is not a folder</source>
        <translation>%1 は既に存在しますが、フォルダではありません</translation>
    </message>
    <message>
        <source>Cannot read the folder %1: %2</source>
        <translation>フォルダ %1 を読み取れません: %2</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::FileSystemModel</name>
    <message>
        <source>Type: %1</source>
        <translation>種類: %1</translation>
    </message>
    <message>
        <source>
Created: %1</source>
        <translation>
作成日時: %1</translation>
    </message>
    <message>
        <source>
Last Modified: %1</source>
        <translation>
更新日時: %1</translation>
    </message>
    <message>
        <source>
Last Read: %1</source>
        <translation>
アクセス日時: %1</translation>
    </message>
    <message>
        <source>
Size: %1</source>
        <translation>
サイズ: %1</translation>
    </message>
    <message>
        <source>
Owner: %1</source>
        <translation>
所有者: %1</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::LoginDialog</name>
    <message>
        <source>ON</source>
        <translation>オン</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>オフ</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::MainWindow</name>
    <message>
        <source>Failed to restore main window settings</source>
        <translation>メインウィンドウの設定を復元できませんでした</translation>
    </message>
    <message>
        <source>The Vaultora application was not closed properly last time.
This can happen when you unplug the device without first closing the application.
Please close the application before unplugging your device, otherwise you risk data loss or corruption.</source>
        <translation>前回、Vaultora アプリケーションは正しく終了されませんでした。
これは、アプリケーションを終了せずにデバイスを取り外した場合に起こります。
デバイスを取り外す前にアプリケーションを終了してください。終了しないと、データが失われたり破損したりするおそれがあります。</translation>
    </message>
    <message>
        <source>Failed to save main window settings</source>
        <translation>メインウィンドウの設定を保存できませんでした</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>%1 について</translation>
    </message>
    <message>
        <source>About Qt</source>
        <translation>Qt について</translation>
    </message>
    <message>
        <source>Failed to open URL %1 in default web browser</source>
        <translation>既定の Web ブラウザーで URL %1 を開けませんでした</translation>
    </message>
    <message>
        <source>Destination %1 is not a directory</source>
        <translation>宛先 %1 はフォルダではありません</translation>
    </message>
    <message>
        <source>Destination %1 does not exist</source>
        <translation>宛先 %1 が存在しません</translation>
    </message>
    <message>
        <source>Move %1 item(s) to %2</source>
        <translation>%1 個の項目を %2 へ移動</translation>
    </message>
    <message>
        <source>Copy %1 item(s) to %2</source>
        <translation>%1 個の項目を %2 へコピー</translation>
    </message>
    <message>
        <source>Skipping %1.
The destination
%2
is the same as the source
%3</source>
        <translation>%1 をスキップします。
宛先
%2
が元の場所と同じです
%3</translation>
    </message>
    <message>
        <source>Skipping %1.
The destination folder %2 is a subfolder of the source folder %3</source>
        <translation>%1 をスキップします。
宛先フォルダ %2 は元のフォルダ %3 のサブフォルダです</translation>
    </message>
    <message>
        <source>Paste %1 item(s) to %2</source>
        <translation>%1 個の項目を %2 に貼り付け</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::QtCopyDialog</name>
    <message>
        <source>Moving Files</source>
        <translation>ファイルの移動</translation>
    </message>
    <message>
        <source>Copying Files</source>
        <translation>ファイルのコピー</translation>
    </message>
    <message>
        <source>Moving</source>
        <translation>移動中</translation>
    </message>
    <message>
        <source>Copying</source>
        <translation>コピー中</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>to %1</source>
        <translation>宛先: %1</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>完了</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>File Exists</source>
        <translation>ファイルが存在します</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it with %2?</source>
        <translation>%1 は既に存在します。
%2 で置き換えますか?</translation>
    </message>
    <message>
        <source>&amp;Overwrite</source>
        <translation>上書き(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Skip</source>
        <translation>スキップ(&amp;S)</translation>
    </message>
    <message>
        <source>Overwrite &amp;All</source>
        <translation>すべて上書き(&amp;A)</translation>
    </message>
    <message>
        <source>S&amp;kip All</source>
        <translation>すべてスキップ(&amp;K)</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>&amp;Retry</source>
        <translation>再試行(&amp;R)</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::RecoverDataDialog</name>
    <message>
        <source>Choose destination directory</source>
        <translation>展開先フォルダの選択</translation>
    </message>
    <message>
        <source>Failed to recover data</source>
        <translation>データを復元できませんでした</translation>
    </message>
    <message>
        <source>Your data was recovered to %1</source>
        <translation>データは %1 に復元されました</translation>
    </message>
    <message>
        <source>The list of the stored items cannot be read:
%1</source>
        <translation>保存されている項目の一覧を読み取れません:
%1</translation>
    </message>
    <message>
        <source>%1 of %2 items were recovered to %3.</source>
        <translation>%2 個中 %1 個の項目が %3 に復元されました。</translation>
    </message>
    <message>
        <source>%1 of them came out without the items named below.</source>
        <translation>そのうち %1 個は、以下に示す項目を除いて復元されました。</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::SettingsDialog</name>
    <message>
        <source>Confirmation</source>
        <translation>確認</translation>
    </message>
    <message>
        <source>The settings could not be saved in
%1</source>
        <translation>設定を保存できませんでした:
%1</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::SetupPasswordWizardPage</name>
    <message>
        <source>Caps Lock: </source>
        <translation>Caps Lock: </translation>
    </message>
    <message>
        <source>ON</source>
        <translation>オン</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>オフ</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::VfsView</name>
    <message>
        <source>Can not create directory</source>
        <translation>フォルダを作成できません</translation>
    </message>
    <message>
        <source>Failed to create directory
%1
in
%2</source>
        <translation>フォルダを作成できませんでした
%1
作成先:
%2</translation>
    </message>
    <message>
        <source>Failed to rename
%1
to
%2</source>
        <translation>名前を変更できませんでした
%1
から
%2</translation>
    </message>
</context>
</TS>
