import { useState } from "react";
import { changeLanguage, currentLanguage, useTranslation } from "../../core/translations";
import { Label, Select, SelectContent, SelectItem, SelectTrigger, SelectValue, toast } from "../../core/ui";

type Choice = "pt-BR" | "en";

export function LanguageTab() {
  const { t } = useTranslation();
  // preset once from the account's language
  const [choice, setChoice] = useState<Choice>(() => (currentLanguage().toLowerCase().startsWith("en") ? "en" : "pt-BR"));
  return (
    <div className="flex max-w-sm flex-col gap-2 p-6">
      <Label htmlFor="profile-language">{t("profile_tab_language", "Idioma")}</Label>
      <Select
        value={choice}
        onValueChange={(value) => {
          const next = value === "en" ? "en" : "pt-BR";
          setChoice(next);
          changeLanguage(next);
          toast.success(t("language_changed_success", "Idioma trocado com sucesso"));
        }}
      >
        <SelectTrigger id="profile-language">
          <SelectValue />
        </SelectTrigger>
        <SelectContent>
          <SelectItem value="pt-BR">Português (BR)</SelectItem>
          <SelectItem value="en">English</SelectItem>
        </SelectContent>
      </Select>
    </div>
  );
}
