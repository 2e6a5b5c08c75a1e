import { ImagePlus } from "lucide-react";
import { useCallback, useState } from "react";
import { useTranslation } from "react-i18next";
import { useEnterpriseContext } from "../../companies";
import { useNativeFilePicker } from "../../desktop-bridge";
import { useOnboardingContext, useOnboardingNav } from "../onboarding-context";
import { useUpdateOnboardingEnterprise } from "../onboarding-api";
import { setPendingConnection } from "../pending-connection";
import { StepFrame } from "./StepFrame";

export default function EnterpriseStep() {
  const { t } = useTranslation();
  const wizard = useOnboardingContext();
  const { goNext } = useOnboardingNav();
  const { applyEnterpriseState } = useEnterpriseContext();
  const save = useUpdateOnboardingEnterprise();
  const [failure, setFailure] = useState<string | null>(null);
  const individual = wizard.usageType === "individual";
  const word = individual ? t("onboarding.enterprise.photo_word", "foto") : t("onboarding.enterprise.logo_word", "logo");

  const { setEnterpriseAvatarFile, setEnterpriseAvatarPreview, enterprise } = wizard;
  const onFiles = useCallback(
    (files: File[]) => {
      const file = files[0];
      if (!file) return;
      if (enterprise.avatarPreview?.startsWith("blob:")) URL.revokeObjectURL(enterprise.avatarPreview);
      setEnterpriseAvatarFile(file);
      setEnterpriseAvatarPreview(URL.createObjectURL(file));
    },
    [enterprise.avatarPreview, setEnterpriseAvatarFile, setEnterpriseAvatarPreview],
  );
  const { inputRef, trigger, onInputChange } = useNativeFilePicker("image/*", onFiles);

  const forward = () =>
    void goNext(async () => {
      setFailure(null);
      try {
        const saved = await save.mutateAsync({ name: wizard.enterprise.name, photo: wizard.enterpriseAvatarFile });
        if (saved.enterprise) {
          wizard.setEnterpriseUuid(saved.enterprise.uuid);
          applyEnterpriseState(saved.enterprise);
        }
        if (saved.auto_accepted_connection) setPendingConnection(saved.auto_accepted_connection);
      } catch (error) {
        // Going on would leave the next steps without a company to work on.
        setFailure(
          (error instanceof Error && error.message) || t("onboarding.enterprise.save_failed", "Não foi possível salvar o espaço de trabalho. Tente novamente."),
        );
        throw error;
      }
    });

  return (
    <StepFrame
      title={individual ? t("onboarding.enterprise.title_individual", "Crie seu espaço de trabalho") : t("onboarding.enterprise.title_business", "Crie sua empresa")}
      text={
        individual
          ? t("onboarding.enterprise.description_individual", "Dê um nome ao seu espaço; você poderá mudá-lo depois.")
          : t("onboarding.enterprise.description_business", "Dê um nome à sua empresa; você poderá mudá-lo depois.")
      }
      forwardDisabled={!wizard.enterprise.name.trim()}
      onForward={forward}
    >
      <div className="flex items-center gap-4">
        <span className="flex size-20 items-center justify-center overflow-hidden rounded-full bg-gray-100 text-gray-400">
          {wizard.enterprise.avatarPreview ? (
            <img src={wizard.enterprise.avatarPreview} alt="" className="size-full object-cover" />
          ) : (
            <ImagePlus className="size-7" aria-hidden="true" />
          )}
        </span>
        <div className="flex flex-col gap-1">
          <button type="button" onClick={trigger} className="w-fit rounded-lg border border-gray-300 px-3 py-1.5 text-sm font-medium text-gray-700 hover:bg-gray-50">
            {wizard.enterprise.avatarPreview
              ? t("onboarding.enterprise.change_picture", "Trocar {{label}}", { label: word })
              : t("onboarding.enterprise.add_picture", "Adicionar {{label}}", { label: word })}
          </button>
          <p className="text-xs text-gray-500">{t("onboarding.enterprise.picture_hint", "PNG, JPG ou GIF · máx. 2MB")}</p>
          <input ref={inputRef} type="file" accept="image/*" hidden onChange={onInputChange} />
        </div>
      </div>
      <label className="flex flex-col gap-1.5 text-sm font-medium text-gray-700">
        <span>
          {individual ? t("onboarding.enterprise.name_label_individual", "Nome do espaço de trabalho") : t("onboarding.enterprise.name_label_business", "Nome da empresa")}
          <span className="text-red-600"> *</span>
        </span>
        <input
          required
          value={wizard.enterprise.name}
          onChange={(event) => wizard.setEnterpriseName(event.target.value)}
          placeholder={individual ? t("onboarding.enterprise.placeholder_individual", "Ex: Meu Espaço") : t("onboarding.enterprise.placeholder_business", "Ex: Minha Empresa")}
          className="h-11 rounded-xl border border-gray-300 px-3.5 text-sm outline-none focus:border-vorn focus:ring-3 focus:ring-vorn/15"
        />
      </label>
      {failure && (
        <p role="alert" className="rounded-lg bg-red-50 px-3 py-2 text-sm text-red-700">
          {failure}
        </p>
      )}
    </StepFrame>
  );
}
