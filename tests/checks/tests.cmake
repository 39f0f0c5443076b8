veltaro_test(test_tax_checks ${CMAKE_CURRENT_LIST_DIR}/TestTaxChecks.cpp)
veltaro_test(test_payment_checks ${CMAKE_CURRENT_LIST_DIR}/TestPaymentChecks.cpp)
veltaro_test(test_check_screens ${CMAKE_CURRENT_LIST_DIR}/TestCheckScreens.cpp)
