# Link-time hardening the packaged programs are expected to carry: relocations
# made read-only after start-up and every symbol bound at load.
add_link_options(LINKER:-z,relro LINKER:-z,now)
