import { describe, expect, it } from "vitest";
import { inSignInFrame } from "./SignInFrame";

const COMPANY = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";

describe("the sign-in frame's addresses", () => {
  it.each([
    { address: "/login", signedIn: false, frame: true },
    { address: "/login?redirect=%2Fc", signedIn: false, frame: true },
    // a sign-in that just succeeded stays in its frame until the page moves on
    { address: "/login", signedIn: true, frame: true },
    { address: `/login/${COMPANY}`, signedIn: false, frame: true },
    { address: "/sign-up", signedIn: false, frame: true },
    { address: "/forgot-password", signedIn: false, frame: true },
    { address: "/auth/callback?code=x", signedIn: false, frame: true },
    { address: "/", signedIn: false, frame: true },
    { address: "/index.html", signedIn: false, frame: true },
    { address: "/", signedIn: true, frame: false },
    { address: "/index.html", signedIn: true, frame: false },
    { address: `/c/${COMPANY}/notes`, signedIn: false, frame: false },
    { address: `/c/${COMPANY}`, signedIn: true, frame: false },
    { address: "/verify-email", signedIn: true, frame: false },
    { address: "/admin/login", signedIn: false, frame: false },
    { address: "/form/success", signedIn: false, frame: false },
  ])("$address, signed in: $signedIn, in the frame: $frame", ({ address, signedIn, frame }) => {
    expect(inSignInFrame(address, signedIn)).toBe(frame);
  });
});
