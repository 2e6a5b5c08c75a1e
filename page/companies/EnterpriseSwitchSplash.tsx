import { AnimatePresence, LazyMotion } from "motion/react";
import * as m from "motion/react-m";
import { loadMotionFeatures } from "../core/ui/motion-features";
import { useEnterpriseContext } from "./enterprise-context";
import type { Enterprise } from "./types";

function Badge({ company }: { company: Enterprise | null }) {
  const initial = company?.name.trim().charAt(0).toUpperCase() || "V";
  return (
    <span
      className="flex size-16 items-center justify-center overflow-hidden rounded-2xl bg-white/15 text-2xl font-bold text-white ring-1 ring-white/25"
      style={company?.color ? { backgroundColor: company.color } : undefined}
    >
      {company?.photo ? <img src={company.photo} alt="" className="size-full object-cover" /> : initial}
    </span>
  );
}

/** The short full-window passage from the company left to the company entered. */
export function EnterpriseSwitchSplash() {
  const { switchSplash } = useEnterpriseContext();
  return (
    <LazyMotion features={loadMotionFeatures}>
      <AnimatePresence>
        {switchSplash && (
          <m.div
            key={switchSplash.to.uuid}
            data-slot="enterprise-switch-splash"
            className="fixed inset-0 z-[9998] flex items-center justify-center gap-6"
            style={{ backgroundColor: "#5a1980" }}
            initial={{ opacity: 0 }}
            animate={{ opacity: 1 }}
            exit={{ opacity: 0 }}
            transition={{ duration: 0.2 }}
          >
            <m.div initial={{ x: 0, opacity: 1 }} animate={{ x: -40, opacity: 0.3 }} transition={{ duration: 0.6 }}>
              <Badge company={switchSplash.from} />
            </m.div>
            <m.div initial={{ x: 40, opacity: 0.3 }} animate={{ x: 0, opacity: 1 }} transition={{ duration: 0.6 }}>
              <Badge company={switchSplash.to} />
            </m.div>
          </m.div>
        )}
      </AnimatePresence>
    </LazyMotion>
  );
}
