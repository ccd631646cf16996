#!/usr/bin/perl
# Runs a program and writes how it ended to <file>: "exit N" or "signal N", which a shell's status
# (128 + N for both) cannot tell apart. The program's process id goes to <file>.pid at once. The
# program gets the signal dispositions this was started with; this itself ignores the quit
# signals, which a closed terminal sends to the whole job.
# Usage: exit_status.pl <file> <program> [args...]
use strict;
use warnings;
use POSIX ();

my $file = shift @ARGV;
my @quitSignals = qw(HUP INT TERM);
my %started = map { $_ => $SIG{$_} } @quitSignals;
$SIG{$_} = 'IGNORE' for @quitSignals;

my $pid = fork() // die "fork: $!";
if ($pid == 0) {
    $SIG{$_} = $started{$_} // 'DEFAULT' for @quitSignals;
    exec { $ARGV[0] } @ARGV or POSIX::_exit(127);
}

sub report {
    my ($name, $text) = @_;
    open(my $out, '>', "$name.new") or die "$name: $!";
    print $out "$text\n";
    close($out) or die "$name: $!";
    rename("$name.new", $name) or die "$name: $!";
}

report("$file.pid", $pid);
waitpid($pid, 0) == $pid or die "waitpid: $!";
report($file, ($? & 127) ? "signal " . ($? & 127) : "exit " . ($? >> 8));
