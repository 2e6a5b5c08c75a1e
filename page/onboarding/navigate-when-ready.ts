import type { NavigateFunction } from "react-router";
import { getEnterpriseByUuid } from "../companies";

const ATTEMPTS = 5;
const PAUSE_MS = 700;

/** Goes to the company once the service knows it (a few tries), then anyway. */
export async function navigateToEnterpriseWhenReady(
  navigate: NavigateFunction,
  uuid: string,
  lookup: (uuid: string) => Promise<{ uuid: string } | null> = getEnterpriseByUuid,
): Promise<void> {
  for (let attempt = 1; attempt <= ATTEMPTS; attempt++) {
    try {
      const company = await lookup(uuid);
      if (company?.uuid) break;
    } catch {
      // Not there yet.
    }
    if (attempt < ATTEMPTS) await new Promise((resolve) => setTimeout(resolve, PAUSE_MS));
  }
  navigate(`/c/${uuid}`, { replace: true });
}
