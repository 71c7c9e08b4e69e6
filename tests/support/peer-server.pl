#!/usr/bin/perl
# The server of run-net-isolated.sh's answering networks, run inside the
# peer's namespace:
#
#   peer-server.pl [--echo ADDRESS/EVERY]... PORT...
#
# Listens on each TCP PORT (a connection is made as soon as a socket listens:
# nothing needs to accept it). With --echo it answers echo requests itself
# (the namespace's own answers are then turned off): of the requests to
# ADDRESS, the first and every EVERY-th after it (1: every request). Writes
# "ready" to its output once it listens and answers, then runs until it is
# killed, or for ten minutes at most should nobody stop it.
use strict;
use warnings;
use IO::Socket::INET;
use Socket qw(PF_INET SOCK_RAW IPPROTO_IP inet_aton inet_ntoa pack_sockaddr_in);

my $kIcmp = 1;    # the protocol number of ICMP
my $kIpHeaderIncluded = 3;    # IP_HDRINCL
my $kEchoRequest = 8;
my $kEchoReply = 0;

# EVERY and the requests seen so far, by the address they were sent to.
my %plans;
while (@ARGV && $ARGV[0] eq '--echo') {
  shift;
  my ($address, $every) = (shift // '') =~ m{^([\d.]+)/(\d+)$} or die "peer-server: --echo ADDRESS/EVERY\n";
  die "peer-server: EVERY must be 1 or more\n" if $every < 1;
  $plans{inet_aton($address)} = { every => $every, seen => 0 };
}
my @held = map { IO::Socket::INET->new(LocalPort => $_, Listen => 8) or die "peer-server: listen on $_: $!\n" } @ARGV;
my $raw;
if (%plans) {
  socket($raw, PF_INET, SOCK_RAW, $kIcmp) or die "peer-server: raw socket: $!\n";
  # Replies are sent with a header of our own, so that each comes from the
  # address its request was sent to (127.0.0.1 included).
  setsockopt($raw, IPPROTO_IP, $kIpHeaderIncluded, 1) or die "peer-server: IP_HDRINCL: $!\n";
}

alarm 600;
$| = 1;
print "ready\n";
unless ($raw) { sleep while 1 }    # listeners alone: nothing to do but hold them

# The internet checksum of a byte string.
sub checksum {
  my ($bytes) = @_;
  $bytes .= "\0" if length($bytes) % 2;
  my $sum = 0;
  $sum += $_ for unpack 'n*', $bytes;
  $sum = ($sum >> 16) + ($sum & 0xFFFF) while $sum >> 16;
  return ~$sum & 0xFFFF;
}

for (;;) {
  defined recv($raw, my $packet, 65535, 0) or die "peer-server: receive: $!\n";
  # What a raw socket reads starts with the IP header.
  my $headerLength = (ord($packet) & 0x0F) * 4;
  my ($from, $to) = (substr($packet, 12, 4), substr($packet, 16, 4));
  my $icmp = substr($packet, $headerLength);
  my $plan = $plans{$to};
  next unless $plan && length($icmp) >= 8 && ord($icmp) == $kEchoRequest;
  next if $plan->{seen}++ % $plan->{every};
  # The reply carries the request's identifier, sequence and data.
  my $reply = pack('CCn', $kEchoReply, 0, 0) . substr($icmp, 4);
  substr($reply, 2, 2) = pack('n', checksum($reply));
  # The kernel fills in the header's length, identification and checksum.
  my $header = pack('CCnnnCCn', 0x45, 0, 0, 0, 0, 64, $kIcmp, 0) . $to . $from;
  send($raw, $header . $reply, 0, pack_sockaddr_in(0, $from)) or die "peer-server: reply to " . inet_ntoa($from) . ": $!\n";
}
