import { randomBytes } from "node:crypto";
import type { Clock } from "../clock.js";

export type CaptchaProvider = "cloudflare" | "google";

/** What one submission's check needs: the provider, the form's secret, the visitor's token and address. */
export interface CaptchaCheck {
  formId: number;
  provider: CaptchaProvider;
  secret: string;
  token: string;
  remoteIp: string;
}

/** The provider's check of a visitor's token; a real one asks the provider's site-verify endpoint. */
export interface CaptchaVerifier {
  /** A token for the page of one view; null when the provider's own widget makes it in the browser. */
  issue(formId: number): string | null;
  verify(check: CaptchaCheck): Promise<boolean>;
}

const TOKEN_TTL_MS = 30 * 60 * 1000;

/**
 * The stand-in's provider: it hands each view a one-time token bound to its
 * form and accepts exactly that token once, calling nothing outside. Tests
 * may make it refuse every token.
 */
export class StandInCaptcha implements CaptchaVerifier {
  private readonly tokens = new Map<string, { formId: number; expires: number }>();
  refuseAll = false;

  constructor(private readonly clock: Clock) {}

  issue(formId: number): string {
    this.sweep();
    const token = randomBytes(24).toString("base64url");
    this.tokens.set(token, { formId, expires: this.clock.nowMs() + TOKEN_TTL_MS });
    return token;
  }

  async verify(check: CaptchaCheck): Promise<boolean> {
    const issued = this.tokens.get(check.token);
    // one use only, whatever the answer
    this.tokens.delete(check.token);
    if (this.refuseAll || !issued) return false;
    return issued.formId === check.formId && issued.expires > this.clock.nowMs();
  }

  private sweep(): void {
    const now = this.clock.nowMs();
    for (const [token, entry] of this.tokens) if (entry.expires <= now) this.tokens.delete(token);
  }
}
