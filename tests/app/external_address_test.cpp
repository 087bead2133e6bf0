/*
 * Runs isAllowedExternalAddress over a table of addresses and expected verdicts: lower-case web
 * addresses with a host, a mailto address and a tel number starting with a digit pass, while other
 * schemes, upper-case or padded schemes, bare paths and the empty text are refused.
 */
#include "app/external_address.h"

#include <gtest/gtest.h>

namespace pelta {
namespace {

TEST(ExternalAddress, AcceptsOnlyMailPhoneAndWebAddresses) {
  const struct {
    const char* address;
    bool allowed;
  } cases[] = {
      {"https://pelta2d.app/manual", true},
      {"http://localhost:8080", true},
      {"mailto:support@pelta2d.app?subject=Bug", true},
      {"tel:0800123456", true},
      {"tel:+61800", false},  // no word character after the scheme
      {"https://", false},
      {"https:///etc/passwd", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.com", false},
      {"/usr/bin/xterm", false},
      {"HTTPS://example.com", false},
      {" https://example.com", false},
      {"", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(isAllowedExternalAddress(c.address), c.allowed) << c.address;
}

}  // namespace
}  // namespace pelta
