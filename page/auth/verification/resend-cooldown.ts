import { getLocalItem, setLocalItem } from "../../core/api";

export const COOLDOWN_KEY = "verifyEmailCooldown";
export const COOLDOWN_MS = 30_000;

/** Whole seconds left until the stored time, rounded up; 0 when none is left. */
export function secondsLeft(until: number, now: number): number {
  const left = until - now;
  return left > 0 ? Math.ceil(left / 1000) : 0;
}

export function storedCooldownSeconds(now = Date.now()): number {
  const until = Number(getLocalItem(COOLDOWN_KEY));
  return Number.isFinite(until) ? secondsLeft(until, now) : 0;
}

export function startCooldown(now = Date.now()): void {
  setLocalItem(COOLDOWN_KEY, String(now + COOLDOWN_MS));
}
