# What `make architecture` draws: the project's own libraries and programs and what each links;
# the tests, benchmarks, probes and outside libraries would only hide the shape.
set(GRAPHVIZ_GRAPH_NAME "spellwave")
set(GRAPHVIZ_EXTERNAL_LIBS FALSE)
set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)
set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)
set(GRAPHVIZ_IGNORE_TARGETS "^test_" "^bench_" "probe" "boundary" "^spellwave-icon$")
