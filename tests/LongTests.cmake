# Read by CTest after the discovered tests: the play that runs for minutes
# starts before the short tests, and has the time of a whole shard: alone it
# plays for about four minutes, and beside the other tests on every core it
# has taken more than six.
set_tests_properties(NewcomerPlayTest.ANewcomerPlaysTheSampleAdventureToItsEndByKeysAlone PROPERTIES COST 1000
                     TIMEOUT 900)
