import { useEffect, useMemo, useState, type ReactNode } from "react";
import { useEnterpriseContext } from "../companies";
import { OnboardingContext, type OnboardingContextValue } from "./onboarding-context";
import { clearWizardState, defaultWizardState, readWizardState, withInvite, writeWizardState, type WizardState } from "./wizard-state";

/** The wizard's choices, kept per tab in session storage. */
export function OnboardingProvider({ children }: { children: ReactNode }) {
  const { enterprise } = useEnterpriseContext();
  const [state, setState] = useState<WizardState>(readWizardState);
  const [avatarFile, setAvatarFile] = useState<File | null>(null);

  useEffect(() => writeWizardState(state), [state]);

  // Another company than the one the wizard worked on: start over.
  const [seenCompany, setSeenCompany] = useState<typeof enterprise | undefined>(undefined);
  if (enterprise !== seenCompany) {
    setSeenCompany(enterprise);
    if (enterprise) setState((current) => {
      if (current.enterprise.uuid && current.enterprise.uuid !== enterprise.uuid) {
        clearWizardState();
        return defaultWizardState();
      }
      if (enterprise.name && !current.enterprise.name) {
        const photo = typeof enterprise.photo === "string" ? enterprise.photo : typeof enterprise.profile_photo_path === "string" ? enterprise.profile_photo_path : null;
        return { ...current, enterprise: { ...current.enterprise, name: enterprise.name, avatarPreview: current.enterprise.avatarPreview ?? photo } };
      }
      return current;
    });
  }

  const value = useMemo<OnboardingContextValue>(() => {
    const patch = (change: (s: WizardState) => WizardState) => setState(change);
    return {
      ...state,
      enterpriseAvatarFile: avatarFile,
      setUsageType: (usageType) => patch((s) => ({ ...s, usageType })),
      setEnterpriseName: (name) => patch((s) => ({ ...s, enterprise: { ...s.enterprise, name } })),
      setEnterpriseAvatarPreview: (avatarPreview) => patch((s) => ({ ...s, enterprise: { ...s.enterprise, avatarPreview } })),
      setEnterpriseAvatarFile: setAvatarFile,
      setEnterpriseUuid: (uuid) => patch((s) => ({ ...s, enterprise: { ...s.enterprise, uuid } })),
      addInvite: (email, role) => patch((s) => ({ ...s, invites: withInvite(s.invites, email, role) })),
      removeInvite: (email) => patch((s) => ({ ...s, invites: s.invites.filter((i) => i.email !== email) })),
      setFirstEnvironmentName: (name) => patch((s) => ({ ...s, firstEnvironment: { ...s.firstEnvironment, name } })),
      setFirstEnvironmentEmoji: (emoji) => patch((s) => ({ ...s, firstEnvironment: { ...s.firstEnvironment, emoji } })),
      setFirstEnvironmentColor: (color) => patch((s) => ({ ...s, firstEnvironment: { ...s.firstEnvironment, color } })),
      setFirstEnvironmentPipelines: (pipelines) => patch((s) => ({ ...s, firstEnvironment: { ...s.firstEnvironment, pipelines } })),
    };
  }, [state, avatarFile]);

  return <OnboardingContext.Provider value={value}>{children}</OnboardingContext.Provider>;
}
