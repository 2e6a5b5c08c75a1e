import { changeTheme, isThemeChoice, useTheme, withViewTransition, type ThemeChoice } from "../../core/theme";
import { useTranslation } from "../../core/translations";
import { cn } from "../../core/ui";

function Preview({ dark }: { dark: boolean }) {
  return (
    <div className={cn("flex h-full w-full gap-1 p-2", dark ? "bg-zinc-900" : "bg-zinc-100")}>
      <div className={cn("w-1/4 rounded", dark ? "bg-zinc-700" : "bg-white")} />
      <div className="flex flex-1 flex-col gap-1">
        <div className={cn("h-2 w-2/3 rounded", dark ? "bg-zinc-600" : "bg-zinc-300")} />
        <div className={cn("flex-1 rounded", dark ? "bg-zinc-800" : "bg-white")} />
      </div>
    </div>
  );
}

export function AppearanceTab() {
  const { t } = useTranslation();
  const { theme, setTheme } = useTheme();
  const known = isThemeChoice(theme) ? theme : null;
  const cards: { choice: ThemeChoice; title: string; text: string }[] = [
    { choice: "light", title: t("theme_light", "Claro"), text: t("theme_light_description", "Sempre com tema claro.") },
    { choice: "dark", title: t("theme_dark", "Escuro"), text: t("theme_dark_description", "Sempre com tema escuro.") },
    { choice: "system", title: t("theme_system", "Sistema"), text: t("theme_system_description", "Acompanha a preferência do sistema.") },
  ];
  const choose = (choice: ThemeChoice) =>
    withViewTransition(() => {
      setTheme(choice);
      changeTheme(choice);
    });

  return (
    <div className="flex flex-col gap-4 p-6">
      <p className="text-sm text-muted-foreground">
        {t("appearance_description", "Escolha como o Vorn aparece para você. As telas de login e onboarding permanecem sempre claras.")}
      </p>
      <div className="grid max-w-2xl grid-cols-3 gap-3" role="radiogroup" aria-label={t("profile_tab_appearance", "Aparência")}>
        {cards.map((card) => (
          <button
            key={card.choice}
            type="button"
            role="radio"
            aria-checked={known === card.choice}
            onClick={() => choose(card.choice)}
            className={cn("flex flex-col overflow-hidden rounded-xl border text-left", known === card.choice && "border-vorn ring-2 ring-vorn/40")}
          >
            <div className="relative h-24 w-full">
              {card.choice === "system" ? (
                <>
                  <div className="absolute inset-0">
                    <Preview dark={false} />
                  </div>
                  <div className="absolute inset-0 [clip-path:polygon(100%_0,100%_100%,0_100%)]">
                    <Preview dark />
                  </div>
                </>
              ) : (
                <Preview dark={card.choice === "dark"} />
              )}
            </div>
            <div className="p-3">
              <p className="text-sm font-medium text-foreground">{card.title}</p>
              <p className="text-xs text-muted-foreground">{card.text}</p>
            </div>
          </button>
        ))}
      </div>
    </div>
  );
}
