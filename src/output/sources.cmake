list(APPEND VELTARO_CORE_SOURCES
  output/SheetExport.cpp
  output/FullExport.cpp
)
list(APPEND VELTARO_UI_SOURCES
  output/CardPrint.cpp
  output/CardPrintDialog.cpp
  output/ExportScreen.cpp
  output/CardCommands.cpp
)
