import type { Enterprise } from "../../companies";
import type { LastEnterprise } from "../../companies";
import { failureStatus } from "../../auth";

export interface HomeLandingSources {
  takePendingDeepLink: () => Promise<string | null>;
  signedIn: boolean;
  userId: number | null;
  storedCompanyUuid: () => string | null;
  forgetStoredCompany: () => void;
  storeCompany: (company: Enterprise) => void;
  /** The company the tab, else the browser's last window (kept across launches), had open, if any. */
  keptCompany: () => Enterprise | null;
  getEnterpriseByUuid: (uuid: string) => Promise<Enterprise | null>;
  getLastEnterprise: () => Promise<LastEnterprise>;
  listUserEnterprises: (userId: number) => Promise<Enterprise[]>;
  /** Waits out the minimum time the screen stays. */
  waitMinimum: () => Promise<void>;
  /** True once the screen has been left; every step stops then. */
  left: () => boolean;
}

export type HomeLanding =
  | { kind: "move"; to: string; announce: boolean; toast?: "invite-accepted" }
  | { kind: "logout" }
  | { kind: "left" };

/** A positive finite number of milliseconds, else no minimum. */
export function minimumStayMs(value: string | null): number {
  const ms = Number(value);
  return value !== null && Number.isFinite(ms) && ms > 0 ? ms : 0;
}

const LEFT: HomeLanding = { kind: "left" };

/**
 * A 401 means the service ended the session: the session's end takes the tab
 * to sign-in, so the landing must not send it anywhere else meanwhile.
 */
const sessionRefused = (failure: unknown) => failureStatus(failure) === 401;

/** Decides where "/" leads: deep link, sign-in, the stored company, the last one, a default one, or onboarding. */
export async function decideHomeLanding(sources: HomeLandingSources): Promise<HomeLanding> {
  const deepLink = await sources.takePendingDeepLink();
  if (sources.left()) return LEFT;
  if (deepLink) return { kind: "move", to: deepLink, announce: false };
  if (!sources.signedIn) return { kind: "move", to: "/login", announce: false };

  // Set when a lookup got no answer at all (offline, the service unreachable): that says nothing of the
  // user's companies, so nothing is forgotten for it and the company last open may still open.
  let unanswered = false;
  const companyOrNone = async <T>(request: () => Promise<T>): Promise<T | null> => {
    try {
      return await request();
    } catch (failure) {
      if (sessionRefused(failure)) throw failure;
      if (failureStatus(failure) === undefined) unanswered = true;
      return null;
    }
  };

  try {
    const land = async (company: Enterprise): Promise<HomeLanding> => {
      await sources.waitMinimum();
      if (sources.left()) return LEFT;
      return { kind: "move", to: `/c/${company.uuid}`, announce: true };
    };

    const stored = sources.storedCompanyUuid();
    if (stored) {
      let company: Enterprise | null = null;
      let failed = false;
      try {
        company = await sources.getEnterpriseByUuid(stored);
      } catch (failure) {
        if (sessionRefused(failure)) throw failure;
        if (failureStatus(failure) === undefined) unanswered = true;
        else failed = true;
      }
      if (sources.left()) return LEFT;
      if (company?.uuid) return land(company);
      if (failed) sources.forgetStoredCompany();
    }

    const last = await sources.getLastEnterprise();
    if (sources.left()) return LEFT;
    if (last.invite_accepted && last.invited_enterprise?.uuid) {
      return { kind: "move", to: `/c/${last.invited_enterprise.uuid}/`, announce: false, toast: "invite-accepted" };
    }

    let userCompanies: Enterprise[] | null | undefined;
    const companiesOfUser = async (): Promise<Enterprise[] | null> => {
      if (userCompanies === undefined) {
        userCompanies = sources.userId === null ? null : await companyOrNone(() => sources.listUserEnterprises(sources.userId as number));
      }
      return userCompanies;
    };

    let chosen: Enterprise | null = null;
    if (last.uuid) {
      const uuid = last.uuid;
      chosen = await companyOrNone(() => sources.getEnterpriseByUuid(uuid));
    } else if (last.id !== null && sources.userId !== null) {
      chosen = (await companiesOfUser())?.find((company) => company.id === last.id) ?? null;
    }
    if (sources.left()) return LEFT;
    if (!chosen?.uuid) {
      const list = await companiesOfUser();
      if (sources.left()) return LEFT;
      chosen = list?.find((company) => company.default === true) ?? list?.[0] ?? null;
    }

    // offline, the frame and the local data of the company the user had open, rather than onboarding
    if (!chosen?.uuid && unanswered) chosen = sources.keptCompany();
    if (chosen?.uuid) {
      sources.storeCompany(chosen);
      return land(chosen);
    }
    await sources.waitMinimum();
    if (sources.left()) return LEFT;
    return { kind: "move", to: "/onboarding", announce: true };
  } catch (failure) {
    return sources.left() || sessionRefused(failure) ? LEFT : { kind: "logout" };
  }
}
