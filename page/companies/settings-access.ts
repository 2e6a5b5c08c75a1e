// Whether the settings pages may be shown: decided from the refetched role
// online, from the stored role offline; only an answer says "no".
import { createContext, useContext } from "react";

/** checking: the role is being asked for; offline/unavailable: nothing to decide from; denied: the answer says member. */
export type SettingsAccess = "checking" | "allowed" | "denied" | "offline" | "unavailable";

export interface AccessInput {
  companyKnown: boolean;
  online: boolean;
  /** The role's flags as last stored or answered, when any. */
  role: { known: boolean; isMember: boolean };
  /** The role was answered since the guard was entered. */
  refetched: boolean;
  /** The role request failed: its status, undefined when no answer came. */
  failure?: { status: number | undefined } | null;
}

export function settingsAccess({ companyKnown, online, role, refetched, failure }: AccessInput): SettingsAccess {
  if (!companyKnown) return online ? "checking" : "offline";
  if (refetched && role.known && !failure) return role.isMember ? "denied" : "allowed";
  if (failure && (failure.status === 401 || failure.status === 403)) return "denied";
  // without a fresh answer the stored role decides while offline
  if (!online) return role.known ? (role.isMember ? "denied" : "allowed") : "offline";
  if (failure) return role.known ? (role.isMember ? "denied" : "allowed") : "unavailable";
  return "checking";
}

/** What the guard decided, read by the settings frame to show its page or its waiting state. */
export const SettingsAccessContext = createContext<SettingsAccess>("allowed");

export const useSettingsAccess = () => useContext(SettingsAccessContext);
