// The assets library holds only resources; a static library still needs one object file.
namespace tot_assets {
int anchor = 0;
}
