list(APPEND VELTARO_CORE_SOURCES
  archive/Cp1252.cpp
  archive/RecordLayout.cpp
  archive/Record.cpp
  archive/ArchiveMapping.cpp
  archive/ArchiveScan.cpp
  archive/ListOrder.cpp
  archive/ResultLines.cpp
  archive/ResultText.cpp
  archive/ArchiveFile.cpp
  archive/SheetWriter.cpp
  archive/DelimitedText.cpp
  archive/SheetFile.cpp
  archive/SheetPackage.cpp
  archive/XlsxSheet.cpp
  archive/OdsSheet.cpp
  archive/XlsxBook.cpp
  archive/HtmlSheet.cpp
  archive/FormTable.cpp
)
list(APPEND VELTARO_UI_SOURCES
  archive/CardScreen.cpp
  archive/CardForm.cpp
  archive/AttachFolderDialog.cpp
  archive/YearCardScreen.cpp
)
list(APPEND VELTARO_CORE_SOURCES
  archive/Find.cpp
  archive/Pick.cpp
)
list(APPEND VELTARO_UI_SOURCES
  archive/ResultList.cpp
  archive/ResultPanel.cpp
  archive/FindScreen.cpp
  archive/SummaryScreen.cpp
)
