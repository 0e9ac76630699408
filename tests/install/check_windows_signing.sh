#!/usr/bin/env bash
# The signing step (cmake/SignFile.cmake) on the program and the package the build made, with a
# self-signed certificate made here (no real key is ever needed): signed through the build
# settings and through the environment, with a plain key and with one behind a password, and
# read back with osslsigncode verify; skipped with one line when no certificate is given; and
# refused when the certificate comes without its key.
# Usage: check_windows_signing.sh <cmake> <SignFile.cmake> <vireldo.exe> <vireldo.msi> <work>
set -euo pipefail
cmake=$1 script=$2 program=$3 msi=$4 work=$5
rm -rf "$work"
mkdir -p "$work"
unset VIRELDO_SIGN_CERT VIRELDO_SIGN_KEY VIRELDO_SIGN_PASSWORD_FILE VIRELDO_SIGN_TIMESTAMP_URL
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Vireldo test signing" \
  -addext "extendedKeyUsage=codeSigning" -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
printf 'test-password\n' > "$work/password"
openssl pkey -in "$work/key.pem" -aes256 -passout file:"$work/password" -out "$work/locked-key.pem"

sign() { "$cmake" -DINPUT="$1" -DOUTPUT="$2" "${@:3}" -P "$script"; }
signed_by_test_certificate() {
  local out
  out=$(osslsigncode verify -in "$1" -CAfile "$work/cert.pem" 2>&1) \
    || { fail "osslsigncode verify rejects $(basename "$1"):"; echo "$out"; return; }
  grep -q "CN=Vireldo test signing" <<< "$out" || fail "$(basename "$1") is not signed by the test certificate: $out"
}

# No certificate: an unsigned copy, and one line that says why.
out=$(sign "$program" "$work/unsigned.exe" 2>&1) || fail "an unsigned copy failed: $out"
cmp -s "$program" "$work/unsigned.exe" || fail "the unsigned copy differs from the program"
[ "$(wc -l <<< "$out")" -eq 1 ] && grep -q "Not signing unsigned.exe: no certificate given" <<< "$out" \
  || fail "the skip is not one clear line: $out"

# Through the build settings, and through the environment (a password-protected key).
sign "$program" "$work/signed.exe" -DCERT="$work/cert.pem" -DKEY="$work/key.pem" \
     -DDESCRIPTION=Vireldo -DWEB_ADDRESS=https://vireldo.example.org/ > "$work/sign-exe.log" 2>&1 \
  || { cat "$work/sign-exe.log"; fail "signing the program failed"; }
signed_by_test_certificate "$work/signed.exe"
VIRELDO_SIGN_CERT=$work/cert.pem VIRELDO_SIGN_KEY=$work/locked-key.pem VIRELDO_SIGN_PASSWORD_FILE=$work/password \
  sign "$msi" "$work/signed.msi" > "$work/sign-msi.log" 2>&1 \
  || { cat "$work/sign-msi.log"; fail "signing the package from the environment failed"; }
signed_by_test_certificate "$work/signed.msi"
# The package stays a package: msiinfo reads its tables.
# (Read whole first: grep -q would stop reading at its match, and msiinfo, writing on, would die
# of the closed pipe and fail the check under pipefail whenever grep got there first.)
if properties=$(msiinfo export "$work/signed.msi" Property); then
  grep -q "^ProductName	Vireldo" <<< "$properties" || fail "the signed package reads no ProductName"
else
  fail "msiinfo cannot read the signed package's Property table"
fi

# A certificate without its key: an error, and no file that could pass for a signed one.
if out=$(sign "$program" "$work/half.exe" -DCERT="$work/cert.pem" 2>&1); then
  fail "a certificate without a key signed: $out"
fi
grep -q "VIRELDO_SIGN_KEY" <<< "$out" || fail "the refusal does not name the missing key: $out"
[ ! -e "$work/half.exe" ] || fail "a refused signing left half.exe"

[ "$failures" -eq 0 ] && echo "signing: all checks passed"
rm -rf "$work"
exit $((failures > 0))
