# Read by CTest after the discovered tests: the play that runs for minutes
# starts before the short tests.
set_tests_properties(NewcomerPlayTest.ANewcomerPlaysTheSampleAdventureToItsEndByKeysAlone PROPERTIES COST 1000)
