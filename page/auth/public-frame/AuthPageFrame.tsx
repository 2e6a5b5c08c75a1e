import type { ReactNode } from "react";
import { Link } from "react-router";
import { motion } from "motion/react";
import { LanguageSwitcher } from "../../core/translations/LanguageSwitcher";
import { VornLogoAnimated } from "../../core/ui";
import { AuthFooter } from "./AuthFooter";

export interface ShowcaseText {
  eyebrow?: string;
  title: string;
  highlight?: string;
  subtitle?: string;
  lines?: string[];
}

function Showcase({ text }: { text: ShowcaseText }) {
  return (
    <aside className="relative hidden w-[46%] max-w-[720px] flex-col justify-center gap-6 overflow-hidden bg-vorn p-12 text-white lg:flex">
      <div aria-hidden="true" className="absolute -top-24 -right-24 size-96 rounded-full bg-white/10 blur-3xl" />
      <motion.div initial={{ opacity: 0, y: 16 }} animate={{ opacity: 1, y: 0 }} transition={{ duration: 0.5 }} className="relative flex flex-col gap-4">
        {text.eyebrow && <p className="text-sm font-medium text-white/75">{text.eyebrow}</p>}
        <h2 className="font-adventure text-4xl leading-tight">
          {text.title} {text.highlight && <span className="text-amber-300">{text.highlight}</span>}
        </h2>
        {text.subtitle && <p className="max-w-md text-base text-white/80">{text.subtitle}</p>}
        {text.lines && (
          <ul className="flex flex-col gap-2 text-sm text-white/85">
            {text.lines.map((line) => (
              <li key={line} className="flex items-center gap-2">
                <span className="size-1.5 rounded-full bg-amber-300" aria-hidden="true" />
                {line}
              </li>
            ))}
          </ul>
        )}
      </motion.div>
    </aside>
  );
}

/** The light frame of the public account pages: form column, language, brand mark, footer and showcase. */
export function AuthPageFrame({ slot, showcase, children }: { slot: string; showcase?: ShowcaseText; children: ReactNode }) {
  return (
    <div data-slot={slot} className="force-light flex min-h-dvh bg-white">
      <main className="relative flex flex-1 flex-col items-center justify-center px-6 py-12">
        <div className="absolute top-6 right-6">
          <LanguageSwitcher />
        </div>
        <div className="flex w-full max-w-md flex-col gap-6">
          <Link to="/" aria-label="Vorn" className="self-start">
            <VornLogoAnimated />
          </Link>
          {children}
          <AuthFooter />
        </div>
      </main>
      {showcase && <Showcase text={showcase} />}
    </div>
  );
}

export function PageHeading({ eyebrow, title, children }: { eyebrow?: string; title: string; children?: ReactNode }) {
  return (
    <div className="flex flex-col gap-1">
      {eyebrow && <p className="text-sm font-medium text-vorn">{eyebrow}</p>}
      <h1 className="text-2xl font-bold text-gray-900">{title}</h1>
      {children && <div className="text-sm text-gray-600">{children}</div>}
    </div>
  );
}
