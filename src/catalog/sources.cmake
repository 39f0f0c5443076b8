list(APPEND VELTARO_CORE_SOURCES
  catalog/ArchiveKinds.cpp
  catalog/SearchEverywhere.cpp
  catalog/FieldCaptions.cpp
  catalog/PersonData.cpp
  catalog/Anonymiser.cpp
  catalog/SheetImport.cpp
)
