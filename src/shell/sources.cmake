list(APPEND VELTARO_UI_SOURCES
  shell/HelpViewer.cpp
  shell/LinkText.cpp
  shell/GuideWriter.cpp
  shell/InfoDialogParts.cpp
  shell/AboutDialog.cpp
  shell/SplashDialog.cpp
  shell/MainMenu.cpp
  shell/ModuleMenu.cpp
  shell/YearMenu.cpp
  shell/PaymentsMenu.cpp
  shell/LoginDialog.cpp
  shell/ChangePasswordDialog.cpp
  shell/PasswordWindow.cpp
  shell/PrintStored.cpp
  shell/ScreenRegistry.cpp
  shell/SearchEverywhereScreen.cpp
  shell/PersonDataScreen.cpp
  shell/AnonymiseDialog.cpp
  shell/ImportDialog.cpp
  shell/StartBackup.cpp
)
list(APPEND VELTARO_CORE_SOURCES
  shell/HelpTopics.cpp
  shell/Vendor.cpp
  catalog/ArchiveKinds.cpp
)
