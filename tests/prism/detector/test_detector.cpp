// A detector program for the tests of autodetection: started as
// "<program> <file name> <record file>", it changes the 128-byte record in
// the record file. What it does depends on the file name:
//   KILL...  changes the title, then dies by a signal
//   SHORT... leaves 10 bytes in the record file
//   JUNK...  overwrites the record's "SAUCE" as well
//   SLOW...  takes 4 seconds first, then does as the others
//   others   sets the title to "Detected <file name>" and TInfo4 to the
//            number of bytes of standard input it could read, and ends
//            with exit status 3
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) return 1;
  const std::string name = argv[1];
  if (name.starts_with("SLOW")) sleep(4);
  const int fd = open(argv[2], O_RDWR);
  if (fd < 0) return 1;
  char record[128];
  if (pread(fd, record, sizeof record, 0) != ssize_t(sizeof record)) return 1;
  std::string title = "Detected " + name;
  title.resize(35, ' ');
  std::memcpy(record + 7, title.data(), 35);
  char input[16];
  const ssize_t got = read(0, input, sizeof input);
  const unsigned short read = got > 0 ? (unsigned short)got : 0;
  std::memcpy(record + 102, &read, 2);
  if (name.starts_with("JUNK")) std::memcpy(record, "JUNK!", 5);
  if (pwrite(fd, record, sizeof record, 0) != ssize_t(sizeof record)) return 1;
  if (name.starts_with("SHORT") && ftruncate(fd, 10) != 0) return 1;
  close(fd);
  if (name.starts_with("KILL")) raise(SIGKILL);
  return 3;
}
