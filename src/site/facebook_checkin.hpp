#pragma once
// The Facebook check-in: posts a link to the park's web site on the visitor's own feed
// through Facebook's feed dialog. Started by the Facebook tiles of the site home screen and
// of the reservations screen.
//
// 1. The connectivity test (testConection). Without a connection: an alert Blad / BladSieci
//    with one button "OK", and Facebook is not contacted.
// 2. Log-in with the application id FBAppID and exactly the permission "publish_actions".
// 3. On the first successful log-in event: the "feed" dialog with exactly name = AppName
//    ("Stenwald") and link = the park's web site address (setting park.webSite).
// Every other outcome (cancel, failure, any later event of that log-in) is ignored.

namespace stenwald {

void zameldujNaFacebooku();

}  // namespace stenwald
