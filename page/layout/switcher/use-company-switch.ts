import { dispatchWindowEvent } from "../../core/events";
import { useCallback, useRef, useState } from "react";
import { useNavigate } from "react-router";
import { switchEnterprise, useEnterpriseContext, type Enterprise } from "../../companies";
import { removeSessionItem } from "../../core/api";

/** Closing the menu first lets its exit animation run before the company changes under it. */
const MARK_DELAY_MS = 50;

/**
 * Moves the tab to another company: tells the service, forgets the tab's
 * environment, makes the company current at once (so no splash shows) and
 * opens its home. One switch at a time; a failure ends it silently.
 */
export function useCompanySwitch() {
  const { beginManualEnterpriseSwitch, handleEnterpriseChange } = useEnterpriseContext();
  const navigate = useNavigate();
  const running = useRef(false);
  const [switching, setSwitching] = useState(false);

  const switchTo = useCallback(
    async (company: Enterprise) => {
      if (running.current) return;
      running.current = true;
      await new Promise((resolve) => setTimeout(resolve, MARK_DELAY_MS));
      setSwitching(true);
      try {
        if (company.id) {
          beginManualEnterpriseSwitch(company.id);
          await switchEnterprise(company.id);
        }
        removeSessionItem("selectedEnvironment");
        dispatchWindowEvent("vorn:clear-environment");
        handleEnterpriseChange(company);
        void navigate(`/c/${company.uuid}`);
      } catch {
        // The company stays as it was; the menu is usable again.
      } finally {
        running.current = false;
        setSwitching(false);
      }
    },
    [beginManualEnterpriseSwitch, handleEnterpriseChange, navigate],
  );

  return { switchTo, switching };
}
