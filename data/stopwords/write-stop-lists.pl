#!/usr/bin/perl
# Writes Snowball's stop lists as Debian's Lingua::StopWords holds them, one UTF-8 file per
# language, one word a line, sorted: write-stop-lists.pl FOLDER CODE...
use strict;
use warnings;
use Lingua::StopWords qw(getStopWords);

my ($folder, @codes) = @ARGV;
die "usage: $0 FOLDER CODE...\n" unless defined $folder && @codes;
for my $code (@codes) {
    # With 'UTF-8' the words come as Perl character strings.
    my $words = getStopWords($code, 'UTF-8') or die "Lingua::StopWords has no list for '$code'\n";
    my $path = "$folder/$code.txt";
    open(my $out, '>:encoding(UTF-8)', "$path.new") or die "$path.new: $!\n";
    print $out "# Snowball's stop words for '$code', from Lingua::StopWords $Lingua::StopWords::VERSION\n";
    print $out "$_\n" for sort keys %$words;
    close($out) or die "$path.new: $!\n";
    rename("$path.new", $path) or die "$path: $!\n";
}
