import { AnimatePresence, motion } from "motion/react";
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
    <AnimatePresence>
      {switchSplash && (
        <motion.div
          key={switchSplash.to.uuid}
          data-slot="enterprise-switch-splash"
          className="fixed inset-0 z-[9998] flex items-center justify-center gap-6"
          style={{ backgroundColor: "#5a1980" }}
          initial={{ opacity: 0 }}
          animate={{ opacity: 1 }}
          exit={{ opacity: 0 }}
          transition={{ duration: 0.2 }}
        >
          <motion.div initial={{ x: 0, opacity: 1 }} animate={{ x: -40, opacity: 0.3 }} transition={{ duration: 0.6 }}>
            <Badge company={switchSplash.from} />
          </motion.div>
          <motion.div initial={{ x: 40, opacity: 0.3 }} animate={{ x: 0, opacity: 1 }} transition={{ duration: 0.6 }}>
            <Badge company={switchSplash.to} />
          </motion.div>
        </motion.div>
      )}
    </AnimatePresence>
  );
}
